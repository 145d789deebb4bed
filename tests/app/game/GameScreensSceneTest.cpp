/*
 * Lets the game_* sandboxes play by themselves and checks the screen each one ends on. SetUp
 * replaces the process-wide settings before the base class sets up its world, and TearDown undoes
 * both in the opposite order. The tests open a sandbox, step frames until UIController reports the
 * wanted screen, give it a few seconds to settle and then read its widgets and the Level behind
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Sandboxes.h"
#include "engine/core/Time.h"
#include "content/GameContent.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "framework/StoredKeys.h"
#include "framework/ads/AdvertisementManager.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/UIController.h"
#include "gameplay_ui/UIGameScreen.h"
#include "gameplay_ui/UILoseScreen.h"
#include "gameplay_ui/UIWinScreen.h"
#include "gameplay_ui/hud/UITrajectoryWidget.h"
#include "support/SandboxWorld.h"

namespace {

using namespace engine;
using namespace Bowsiege;

// The game_* sandboxes on the null renderer, with the player's own store installed around them.
class GameScreensSceneTest : public testing_support::SandboxWorld {
protected:
    Settings previousSettings;

    void SetUp() override {
        // The shipped settings with no key from the environment: the local ad network starts.
        previousSettings = Settings::Current();
        Settings::Install(Settings::Load(
            BOWSIEGE_SOURCE_DIR "/content/settings.json",
            [](std::string_view) -> std::optional<std::string> { return std::nullopt; }));
        // Comes after the settings are installed, so whatever the base class sets up already finds
        // them.
        SandboxWorld::SetUp();
    }
    void TearDown() override {
        // The world goes first, while the settings it ran with are still in place.
        SandboxWorld::TearDown();
        Settings::Install(previousSettings);
    }
    UIScreen* ActiveScreen() {
        // There may be no controller yet in the first frames. Null then simply means that no
        // screen is up, and RunUntilScreen keeps waiting.
        UIController* controller = UIController::Instance();
        return controller ? controller->ActiveScreen() : nullptr;
    }
    // Runs up to `limit` seconds, a frame at a time, until the active screen is a T.
    template <class T>
    T* RunUntilScreen(double limit) {
        // A second is counted as 60 frames, so a limit of 5 allows 300. The screen is checked
        // before each frame, and a screen already up costs none.
        for (int i = 0; i < int(limit * 60); ++i) {
            if (auto* screen = dynamic_cast<T*>(ActiveScreen()))
                return screen;
            Frames(1);
        }
        // One more look, for a screen that came up in the very last frame.
        return dynamic_cast<T*>(ActiveScreen());
    }
};

TEST_F(GameScreensSceneTest, TheAimSandboxHoldsTheDragOnTheRealGameScreen) {
    Open("game_aim");
    UIGameScreen* game = RunUntilScreen<UIGameScreen>(5);
    ASSERT_NE(game, nullptr) << "Play pressed on the menu";
    auto* readout = game->Owner().GetComponentInChildren<UITrajectoryWidget>();
    ASSERT_NE(readout, nullptr);
    // Waits up to 10 seconds for the readout to reach full size. The 3 seconds after that show
    // that the drag stays held and does not end in a shot.
    for (int i = 0; i < 60 * 10 && readout->GetTransform().LocalScale().x < 1; ++i) Frames(1);
    Seconds(3);
    EXPECT_EQ(readout->percentText->GetText(), "38°");
    EXPECT_FLOAT_EQ(readout->GetTransform().LocalScale().x, 1) << "the readout is up";
    PlayerController& player = *Level::Instance()->GetPlayerController();
    EXPECT_TRUE(player.Enabled()) << "still the player's turn: the drag is held, not released";
    // The sandbox runs with a store of its own; a level key in the player's store would mean that
    // its progress had leaked out.
    EXPECT_FALSE(playerStore.HasKey(Vantrel::StoredKeys::CURRENT_LEVEL)) << "saved game untouched";
}

TEST_F(GameScreensSceneTest, TheVolleySandboxHoldsTheFirstVolleyInTheAir) {
    Open("game_volley");
    ASSERT_NE(RunUntilScreen<UIGameScreen>(5), nullptr);
    Level& level = *Level::Instance();
    bool shot = false;
    level.GetPlayerController()->OnShoot += [&](const BarragePtr&) { shot = true; };
    // Ends on the frame of the first shot, or after 480 frames without one.
    for (int i = 0; i < 60 * 8 && !shot; ++i) Frames(1);
    ASSERT_TRUE(shot) << "the drag reached the player's aiming through the input panel";
    // By the end of these two seconds the sandbox has stopped game time with the volley in flight.
    // Frames still run after that, which the check for held arrows relies on.
    Seconds(2);
    EXPECT_EQ(Time::TimeScale(), 0);
    ASSERT_FALSE(level.SpawnedArrows().empty());
    // The highest unit sets the bar, so an arrow above it cannot be one resting on a seat.
    float seatHeight = 0;
    for (const auto& unit : level.GetPlayerController()->Units())
        seatHeight = std::max(seatHeight, unit->GetTransform().Position().y);
    std::vector<Vector3> held;
    for (const auto& arrow : level.SpawnedArrows()) {
        held.push_back(arrow->GetTransform().Position());
        EXPECT_GT(held.back().y, seatHeight) << "high on its way, not landed";
    }
    Seconds(1);
    // Matched by index, so the list must keep its order while time stands still. The comparison is
    // exact because a stopped arrow may not move even by a rounding error.
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(level.SpawnedArrows()[i]->GetTransform().Position(), held[i]) << "held still";
}

TEST_F(GameScreensSceneTest, TheWinSandboxEndsOnTheWinScreenWithTheDoubleRewardOffer) {
    Open("game_win");
    UIWinScreen* win = RunUntilScreen<UIWinScreen>(20);
    ASSERT_NE(win, nullptr) << "the battle was won";
    Seconds(3);
    ASSERT_TRUE(win->doubleRewardGroup);
    EXPECT_TRUE(win->doubleRewardGroup->ActiveSelf()) << "a video was loaded by then";
    EXPECT_FALSE(win->defaultGroup->ActiveSelf());
    // Taken from the level rather than written out, so the test does not depend on how many
    // enemies fell. With 35 coins the labels would read "+35" and "+70".
    const int coins = Level::Instance()->TotalMoneyForRound();
    EXPECT_GT(coins, 0);
    EXPECT_EQ(win->winPanel->coinsCount->GetText(), "+" + std::to_string(coins));
    EXPECT_EQ(win->doubleButtonCountLabel->GetText(), "+" + std::to_string(2 * coins));
}

TEST_F(GameScreensSceneTest, TheLoseSandboxEndsOnTheLoseScreen) {
    Open("game_lose");
    UILoseScreen* lose = RunUntilScreen<UILoseScreen>(30);
    ASSERT_NE(lose, nullptr) << "the battle was lost";
    Seconds(3);
    // A scale of 1 means the button has finished growing in, not merely that it exists.
    EXPECT_FLOAT_EQ(lose->losePanel->buttonContinue->LocalScale().x, 1);
    EXPECT_TRUE(Level::Instance()->GetPlayerController()->Units().empty());
}

}  // namespace
