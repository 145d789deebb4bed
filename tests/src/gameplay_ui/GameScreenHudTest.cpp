/*
 * Plays from the menu into the player's first turn and checks the game screen over the live
 * battle: the input panel turning a drag into aim and shot events, and the bomb button with its
 * count and tutorial. Levels and bombs are stored before the scene opens. PlayToFirstTurn must
 * come before any drag or tap on the screen, since the player is enabled only after the camera's
 * sweep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BattleInterfaceFixture.h"
#include "gameplay/side/PlayerController.h"
#include "gameplay_ui/UIGameScreen.h"
#include "gameplay_ui/hud/UIInputPanel.h"
#include "gameplay_ui/tutorial/UITutorial.h"

namespace {

using namespace Bowsiege;
using gameplay_ui_tests::BattleInterfaceTest;

// The game screen as Play brings it: its HUD and tutorial over the battle.
class GameScreenHud : public BattleInterfaceTest {
protected:
    // Play, then the camera's sweep until the player's first turn.
    UIGameScreen& PlayToFirstTurn() {
        TapButtonNamed(Menu(), "Play");
        Seconds(4);
        UIGameScreen* game = Shown<UIGameScreen>();
        EXPECT_NE(game, nullptr);
        EXPECT_TRUE(TheLevel().GetPlayerController()->Enabled());
        return *game;
    }
    engine::SceneObject& BombButton(UIGameScreen& game) {
        return game.abilities->uiBombAbility->Owner();
    }
    // A finger pulled from the middle of the screen down and back, as a player aims.
    void DragToShoot() {
        // From the centre of the 1080 by 1920 screen the pull of 650 pixels ends near (28, 560),
        // so the finger never leaves the screen.
        const engine::Vector2 start(540, 960);
        const float a = glm::radians(38.0f);
        const engine::Vector2 pull = engine::Vector2(-std::cos(a), -std::sin(a)) * 650.0f;
        input->PointerDown(0, start);
        Frames(1);
        for (int i = 1; i <= 20; ++i) {
            input->PointerMove(0, start + pull * (float(i) / 20));
            Frames(1);
        }
        input->PointerUp(0, start + pull);
        Frames(1);
    }
};

TEST_F(GameScreenHud, ADragOnTheInputPanelAimsAndLoosesThePlayersVolley) {
    Store(3, 0);
    OpenBattle();
    UIGameScreen& game = PlayToFirstTurn();
    PlayerController& player = *TheLevel().GetPlayerController();
    // The handlers below hold these by reference and count each event separately, so a doubled
    // start, end or shot would show.
    int started = 0, updates = 0, ended = 0, shots = 0;
    float lastPower = 0;
    player.OnStartAim += [&] { ++started; };
    player.UpdateAim += [&](float, float power) {
        ++updates;
        lastPower = power;
    };
    player.EndAim += [&] { ++ended; };
    player.OnShoot += [&](BarragePtr) { ++shots; };
    const UIInputPanel* panel = game.Owner().GetComponentInChildren<UIInputPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetPlayerController(), &player);

    DragToShoot();
    EXPECT_EQ(started, 1);
    // The drag makes twenty moves over twenty frames, so the aim has to follow it rather than
    // report once.
    EXPECT_GT(updates, 1);
    EXPECT_GT(lastPower, 0.5f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(shots, 1);
}

TEST_F(GameScreenHud, TheBombButtonIsHiddenOnTheFirstLevelOnlyAndCountsTheBombsHeld) {
    struct Case {
        int levelIndex;
        bool shown;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE("level index " + std::to_string(c.levelIndex));
        Store(c.levelIndex, 0);
        Vantrel::AbilitiesInfo::Instance().SetBombCount(2);
        OpenBattle();
        UIGameScreen& game = PlayToFirstTurn();
        EXPECT_EQ(BombButton(game).ActiveSelf(), c.shown);
        // The count is read only where the button is shown.
        if (c.shown) {
            EXPECT_EQ(game.abilities->uiBombAbility->txtAbilityCount->GetText(), "2");
        }
    }
}

TEST_F(GameScreenHud, OnTheBombLevelTheInputPanelWaitsForTheBombButton) {
    Store(UITutorial::ABILITY_LEVEL, 0);
    // No bombs held, so the one counted below can only have come from the tutorial.
    Vantrel::AbilitiesInfo::Instance().SetBombCount(0);
    OpenBattle();
    UIGameScreen& game = PlayToFirstTurn();
    // The panel is switched off at this point, hence the true passed to the search.
    engine::SceneObject& panel = game.Owner().GetComponentInChildren<UIInputPanel>(true)->Owner();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(Vantrel::AbilitiesInfo::Instance().BombCount(), 1);  // the tutorial's own bomb

    // Pressing the button spends the tutorial's bomb, 1 down to 0, and hands the screen back to
    // the input panel.
    Tap(*game.abilities->uiBombAbility->button);
    Seconds(1);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(Vantrel::AbilitiesInfo::Instance().BombCount(), 0);
    EXPECT_TRUE(game.tutorial->abilityTutorialPassed);
}

}  // namespace
