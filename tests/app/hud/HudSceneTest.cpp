/*
 * Plays the hud sandboxes and reads the widgets they leave on screen: the aiming readout after a
 * shot, and the panels for a win and a loss. The sandboxes supply the input and the result
 * themselves, so each test only opens one, runs it long enough for its animations and looks the
 * widgets up in the world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Sandboxes.h"
#include "content/GameContent.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "framework/StoredKeys.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/hud/HudViews.h"
#include "support/SandboxWorld.h"

namespace {

using namespace engine;
using namespace Bowsiege;

// The hud sandboxes, with the player's own store installed around them.
using HudSceneTest = testing_support::SandboxWorld;

TEST_F(HudSceneTest, TheVolleySandboxShootsThroughTheInputPanelAndKeepsThePlayersProgressApart) {
    Open("hud-volley");
    Level* level = Level::Instance();
    ASSERT_NE(level, nullptr);
    PlayerController& player = *level->GetPlayerController();
    bool shot = false;
    player.OnShoot += [&](const BarragePtr&) { shot = true; };
    // Gives the drag up to 600 frames, 10 seconds, and stops as soon as the player shoots.
    for (int i = 0; i < 60 * 10 && !shot; ++i) Frames(1);
    EXPECT_TRUE(shot) << "the sandbox's drag reached the player's aiming";
    auto* readout = world.FindObjectOfType<UITrajectoryWidget>();
    ASSERT_NE(readout, nullptr);
    // Once the volley is off, its angle is shown as the previous one, for the player to correct
    // the next shot by.
    EXPECT_TRUE(readout->previousGroup->ActiveSelf());
    EXPECT_EQ(readout->previousAngleText->GetText(), "38°");
    auto* bomb = world.FindObjectOfType<UIAbility>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->Owner().ActiveSelf()) << "the sandbox plays a later level, bombs shown";
    EXPECT_FALSE(playerStore.HasKey(Vantrel::StoredKeys::CURRENT_LEVEL)) << "saved game untouched";
}

TEST_F(HudSceneTest, TheWinSandboxCountsTheSevenKillsAndOffersThemDoubled) {
    Open("hud-win");
    Seconds(5);
    auto* panel = world.FindObjectOfType<UIWinPanel>();
    ASSERT_NE(panel, nullptr);
    // Seven kills for 35 coins come to 5 each, and the doubled offer searched for below is 70.
    EXPECT_EQ(panel->coinsCount->GetText(), "+35");
    EXPECT_FLOAT_EQ(panel->crown->LocalScale().x, 1);
    // The panel is not asked for the doubled amount; every text in the scene is searched, and one
    // match is enough.
    bool doubled = false;
    for (auto* text : world.FindObjectsOfType<Text>())
        doubled = doubled || text->GetText() == "+70";
    EXPECT_TRUE(doubled);
}

TEST_F(HudSceneTest, TheLoseSandboxShowsTheRetry) {
    Open("hud-lose");
    // Leaves time for the button to grow to its full scale of 1, which is checked last.
    Seconds(4);
    auto* panel = world.FindObjectOfType<UILosePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->coinsCount->GetText(), "+35");
    EXPECT_FLOAT_EQ(panel->buttonContinue->LocalScale().x, 1);
}

}  // namespace
