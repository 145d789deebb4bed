/*
 * Turns level, proposal and ad events into a screen swap or a popup. A popup's slot is filled by
 * OpenPopup and emptied by ClosePopup, which runs in the callback handed to that popup's Show and
 * then settles the shared blocker. Awake subscribes and keeps the tokens that OnDestroy gives
 * back, so a new subscription needs a change in both.
 */
#include "gameplay_ui/UIController.h"

#include <array>

#include "engine/ui/Canvas.h"
#include "framework/AnalyticsService.h"
#include "framework/PlayerInfo.h"
#include "framework/ads/AdvertisementManager.h"
#include "gameplay/level/Level.h"
#include "gameplay/start/ProposalManager.h"
#include "gameplay_ui/UIGameScreen.h"
#include "gameplay_ui/UILoseScreen.h"
#include "gameplay_ui/UIMenuScreen.h"
#include "gameplay_ui/UIWinScreen.h"

namespace Bowsiege {

namespace {

constexpr int DEBUG_MONEY = 1000;
// An alpha below this counts as hidden, which avoids an exact comparison of floats with zero.
constexpr float HIDDEN_ALPHA = 0.01f;

}  // namespace

void UIController::Awake() {
    if (popupBlock)
        popupBlock->SetActive(false);
    level = Level::Instance();
    proposals = Vantrel::ProposalManager::Instance();
    SwitchScreenTo<UIMenuScreen>();
    if (level) {
        // The order of this list is fixed: OnDestroy takes each token back by its index, so a
        // token moved here would be removed from the wrong event there.
        levelTokens = {
            level->OnLevelStarted += [this] { Level_OnLevelStarted(); },
            level->OnLevelLose += [this] { Level_OnLevelLose(); },
            level->OnLevelWin += [this] { Level_OnLevelWin(); },
            level->OnChestDestroyed += [this] { Level_OnChestDestroyed(); },
        };
    }
    if (proposals)
        rateUsToken = proposals->OnRateUsRequested += [this] { ProposalManager_OnRateUsRequested(); };
    ads = Vantrel::AdvertisementManager::Instance();
    if (ads)
        gdprRequestedToken = ads->OnGDPRRequested += [this] { ShowGDPRPopup(); };
    // uiActive is static and outlives the scene, while the new canvas group does not know of it,
    // so a hidden interface has to be hidden again here.
    if (!uiActive)
        if (auto* group = Owner().GetComponent<engine::CanvasGroup>())
            group->SetAlpha(0);
}

// The ad service outlives the scene; the level and the proposal manager may
// outlive this controller when it is taken away on its own.
void UIController::OnDestroy() {
    if (ads)
        ads->OnGDPRRequested -= gdprRequestedToken;
    if (proposals)
        proposals->OnRateUsRequested -= rateUsToken;
    if (level) {
        level->OnLevelStarted -= levelTokens[0];
        level->OnLevelLose -= levelTokens[1];
        level->OnLevelWin -= levelTokens[2];
        level->OnChestDestroyed -= levelTokens[3];
    }
}

// The old screen is destroyed first, then activeScreen is pointed at the new copy, which becomes a
// child of this controller.
void UIController::ShowScreen(const UIScreen& prefab) {
    if (activeScreen)
        engine::Destroy(activeScreen->Owner());
    activeScreen = &engine::Instantiate(prefab, &GetTransform());
}

void UIController::Level_OnLevelStarted() { SwitchScreenTo<UIGameScreen>(); }
void UIController::Level_OnLevelLose() { SwitchScreenTo<UILoseScreen>(); }
void UIController::Level_OnLevelWin() { SwitchScreenTo<UIWinScreen>(); }

void UIController::Level_OnChestDestroyed() {
    UIChestPopup* popup = OpenPopup(chestPopupPrefab, chestPopup);
    if (!popup)
        return;
    // The reward is granted before the refresh so that the bomb button is rebuilt from the new
    // count. The chest object goes last, and the level is looked up again because this runs later,
    // when the popup calls back.
    popup->Show([this] {
        UIChestPopup::GrantChestReward();
        RefreshGameScreenAbilities();
        ClosePopup(chestPopup);
        if (const Level* level = Level::Instance())
            if (Chest* chest = level->GetChest())
                engine::Destroy(chest->Owner());
    });
}

void UIController::ShowBombPopup(std::function<void()> onClaim) {
    // Tested before the event is reported, so a repeated request while the popup is open is not
    // counted as another view.
    if (bombPopup)
        return;
    Vantrel::AnalyticsService::Instance().ReportEvent("see_bombs_ads_popup");
    UIBombPopup* popup = OpenPopup(bombPopupPrefab, bombPopup);
    if (!popup)
        return;
    popup->Show(
        [this] {
            Vantrel::PlayerInfo::Flush();
            RefreshGameScreenAbilities();
            ClosePopup(bombPopup);
        },
        std::move(onClaim));
}

void UIController::ProposalManager_OnRateUsRequested() {
    if (UIRateUsPopup* popup = OpenPopup(rateUsPopupPrefab, rateUsPopup))
        popup->Show([this] { ClosePopup(rateUsPopup); });
}

void UIController::ShowGDPRPopup() {
    if (UIGDPRPopup* popup = OpenPopup(gdprPopupPrefab, gdprPopup))
        popup->Show([this] { ClosePopup(gdprPopup); });
}

void UIController::ShowSettings() {
    // Closing to make room for the consent popup leaves the blocker to it: the
    // consent popup is open by then, so the blocker stays either way.
    if (UISettingsPopup* popup = OpenPopup(settingsPopupPrefab, settingsPopup))
        popup->Show([this](bool) { ClosePopup(settingsPopup); });
}

// A second request while the pause popup is open gets null from OpenPopup and changes nothing.
void UIController::ShowPause(engine::Component* inputPanel) {
    if (UIPausePopup* popup = OpenPopup(pausePopupPrefab, pausePopup))
        popup->Show([this] { ClosePopup(pausePopup); }, inputPanel);
}

void UIController::RaiseBlocker() {
    if (!popupBlock)
        return;
    popupBlock->SetActive(true);
    // OpenPopup calls this before it makes the popup, so the new popup lands above the blocker and
    // the blocker above everything older.
    popupBlock->GetTransform().SetAsLastSibling();
}

void UIController::SettleBlocker() {
    if (!popupBlock)
        return;
    // The order here is also the stacking order after a close: later entries end up on top.
    const std::array<engine::Component*, 6> open{chestPopup.Get(),   bombPopup.Get(),
                                                 rateUsPopup.Get(),  gdprPopup.Get(),
                                                 settingsPopup.Get(), pausePopup.Get()};
    bool any = false;
    for (engine::Component* popup : open)
        if (popup) {
            // The blocker moves to the end once, before the first open popup, and each open popup
            // then moves behind it in the list. With the consent and settings popups open, the
            // children end as blocker, consent, settings. Moving the blocker again for the second
            // popup would cover the first.
            if (!any)
                popupBlock->GetTransform().SetAsLastSibling();
            any = true;
            popup->GetTransform().SetAsLastSibling();
        }
    popupBlock->SetActive(any);
}

void UIController::RefreshGameScreenAbilities() {
    // The cast gives null when another screen or none is active, so callers need not check which
    // one is shown.
    if (auto* game = dynamic_cast<UIGameScreen*>(activeScreen.Get()))
        game->UpdateAbilities();
}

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
    // The new state comes from the alpha, not from the old flag: alpha 0 is below 0.01, so
    // uiActive becomes true and alpha 1; from alpha 1 it becomes false and alpha 0.
    uiActive = group->Alpha() < HIDDEN_ALPHA;
    group->SetAlpha(uiActive ? 1.0f : 0.0f);
}

}  // namespace Bowsiege
