#include "gameplay_ui/UIController.h"

#include "engine/ui/Canvas.h"
#include "framework/PlayerInfo.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/UIGameScreen.h"
#include "gameplay_ui/UILoseScreen.h"
#include "gameplay_ui/UIMenuScreen.h"
#include "gameplay_ui/UIWinScreen.h"

namespace Bowsiege {

namespace {

constexpr int DEBUG_MONEY = 1000;
constexpr float HIDDEN_ALPHA = 0.01f;

}  // namespace

void UIController::Awake() {
    if (popupBlock)
        popupBlock->SetActive(false);
    Level* level = Level::Instance();
    SwitchScreenTo<UIMenuScreen>();
    // The level and its events die with the scene, as this controller does.
    if (level) {
        level->OnLevelStarted += [this] { Level_OnLevelStarted(); };
        level->OnLevelLose += [this] { Level_OnLevelLose(); };
        level->OnLevelWin += [this] { Level_OnLevelWin(); };
    }
    if (!uiActive)
        if (auto* group = Owner().GetComponent<engine::CanvasGroup>())
            group->SetAlpha(0);
}

void UIController::ShowScreen(const UIScreen& prefab) {
    if (activeScreen)
        engine::Destroy(activeScreen->Owner());
    activeScreen = &engine::Instantiate(prefab, &GetTransform());
}

void UIController::Level_OnLevelStarted() { SwitchScreenTo<UIGameScreen>(); }
void UIController::Level_OnLevelLose() { SwitchScreenTo<UILoseScreen>(); }
void UIController::Level_OnLevelWin() { SwitchScreenTo<UIWinScreen>(); }

void UIController::DebugMoney() {
    Vantrel::PlayerInfo& info = Vantrel::PlayerInfo::Instance();
    info.SetMoney(info.Money() + DEBUG_MONEY);
    if (engine::World::HasCurrent())
        if (auto* menu = engine::FindObjectOfType<UIMenuScreen>())
            menu->UpdateUI();
}

void UIController::DebugSwitchInterface() {
    UIController* controller = Instance();
    auto* group = controller ? controller->Owner().GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group)
        return;
    uiActive = group->Alpha() < HIDDEN_ALPHA;
    group->SetAlpha(uiActive ? 1.0f : 0.0f);
}

}  // namespace Bowsiege
