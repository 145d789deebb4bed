#pragma once

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "gameplay_ui/UIController.h"
#include "gameplay_ui/hud/HudViews.h"
#include "src/gameplay/level/BattleSceneFixture.h"

// The real battle scene with an interface canvas on a 540 × 960 screen; the
// finger is fed to the input system as a player's would be.
namespace hud_testing {

using namespace engine;
using namespace Bowsiege;

class HudTest : public level_battle::BattleSceneTest {
protected:
    static constexpr int SCREEN_WIDTH = 540;
    static constexpr int SCREEN_HEIGHT = 960;

    InputSystem& input = world.System<InputSystem>();
    UiSystem& ui = world.System<UiSystem>();
    RectTransform* screen = nullptr;

    void SetUp() override {
        BattleSceneTest::SetUp();
        world.System<TweenSystem>();
        input.SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    }

    // The battle of `levelIndex` with an empty full-screen rectangle to build on.
    // The scene's own interface goes, so that its game screen (with a HUD and a
    // tutorial of its own) does not join in when the level starts.
    Level& LoadWithCanvas(int levelIndex) {
        Level& level = LoadBattle(levelIndex);
        if (Bowsiege::UIController* own = Bowsiege::UIController::Instance())
            world.DestroyImmediate(own->Owner());
        RectTransform& canvas = CreateUiObject("Canvas");
        canvas.Owner().AddComponent<Canvas>();
        canvas.Owner().AddComponent<CanvasScaler>();
        screen = &CreateUiObject("Screen", canvas);
        screen->Stretch();
        return level;
    }
    // The battle with the HUD, its components started.
    BattleHudView LoadHud(int levelIndex) {
        LoadWithCanvas(levelIndex);
        BattleHudView hud = BuildBattleHud(*screen);
        Frames(1);
        ui.UpdateLayout();
        return hud;
    }

    static Vector2 Centre(const Component& widget) {
        return RectTransform::Of(widget.Owner())->ScreenRect().Center();
    }
    void Tap(Vector2 at) {
        input.PointerDown(0, at);
        Frames(1);
        input.PointerUp(0, at);
        Frames(1);
    }
    // Seconds of game time, a frame at a time.
    void Run(double seconds) {
        const double end = Time::GameTime() + seconds;
        while (Time::GameTime() + 1e-6 < end) Frames(1);
    }
};

}  // namespace hud_testing
