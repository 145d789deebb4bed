#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/BattleScene.h"
#include "content/GameContent.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/PlayerInfo.h"
#include "framework/StoredKeys.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/UIController.h"
#include "gameplay_ui/UIMenuScreen.h"
#include "src/framework/ads/AdsFixture.h"

namespace gameplay_ui_tests {

// The shipped content, read once for the whole test binary.
inline void InstallShippedContent() {
    static const bool installed = [] {
        Bowsiege::GameContent::Install(
            Bowsiege::GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content"));
        return true;
    }();
    (void)installed;
}

// The real battle scene with its interface on a fresh install, on the null
// renderer and a phone-sized screen, pressed by a simulated finger. A test sets
// the stored state first, then opens the scene.
class BattleInterfaceTest : public ads_tests::AdsTest {
protected:
    engine::InputSystem* input = nullptr;
    Vantrel::PlayerInfo& info = Vantrel::PlayerInfo::Instance();

    void SetUp() override {
        AdsTest::SetUp();
        InstallShippedContent();
        SetScreen(1080, 1920);
        Bowsiege::RegisterBattleScene(world, Bowsiege::BattleSceneOptions{false});
    }
    void TearDown() override {
        Bowsiege::UIController::uiActive = true;
        AdsTest::TearDown();
    }

    void SetScreen(int width, int height) {
        world.System<engine::RenderSystem>().SetScreenSize(width, height);
        input = &world.System<engine::InputSystem>();
        input->SetScreenSize(width, height);
    }
    // A video ready to be offered, on a manager that outlives the battle scenes.
    void OfferVideos() { ReadyManager(); }
    // Stored: the level index, the coins, and the start grant already taken.
    void Store(int levelIndex, int money) {
        engine::Preferences::SetInt(Vantrel::StoredKeys::CURRENT_LEVEL, levelIndex);
        info.SetMoney(money);
        info.SetStartMoneyGiven(1);
    }
    void OpenBattle() {
        world.LoadSceneNow(Bowsiege::BATTLE_SCENE_INDEX);
        Frames(2);
    }

    Bowsiege::UIController& Controller() {
        Bowsiege::UIController* controller = Bowsiege::UIController::Instance();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    template <class T>
    T* Shown() {
        return dynamic_cast<T*>(Controller().ActiveScreen());
    }
    Bowsiege::UIMenuScreen& Menu() {
        auto* menu = Shown<Bowsiege::UIMenuScreen>();
        EXPECT_NE(menu, nullptr) << "the menu is not shown";
        return *menu;
    }
    Bowsiege::Level& TheLevel() { return *Bowsiege::Level::Instance(); }

    // A tap in the middle of the widget, as a finger gives it.
    void Tap(const engine::Component& widget) {
        const engine::Vector2 at = engine::RectTransform::Of(widget.Owner())->ScreenRect().Center();
        input->PointerDown(0, at);
        Frames(1);
        input->PointerUp(0, at);
        Frames(1);
    }
    void TapButtonNamed(const engine::Component& under, const std::string& name) {
        TapButtonNamed(under.Owner(), name);
    }
    void TapButtonNamed(const engine::SceneObject& under, const std::string& name) {
        for (auto* button : under.GetComponentsInChildren<engine::Button>())
            if (button->Owner().Name() == name && button->Owner().ActiveInHierarchy()) {
                Tap(*button);
                return;
            }
        ADD_FAILURE() << "no active button " << name;
    }
    static std::string Cost(const Bowsiege::UIMenuBuyButton& button) {
        return button.costLabel->GetText();
    }
};

}  // namespace gameplay_ui_tests
