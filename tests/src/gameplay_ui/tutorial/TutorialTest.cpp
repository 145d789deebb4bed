/*
 * Plays battles at level indexes 0, 1 and 2 with the tutorial laid over them, and checks which
 * hints show, whether the touch panel is active and how many bombs the player holds. Each test
 * sets the bomb count, opens its level, and only then steps through turns, drags and the ability
 * event. The level index in the preferences and the AbilitiesInfo singleton live outside the
 * fixture's own fields, so no test relies on what another one left there.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "framework/PlayerInfo.h"
#include "gameplay/battle/Trajectory.h"
#include "gameplay/side/PlayerController.h"
#include "gameplay_ui/tutorial/UITutorial.h"
#include "src/gameplay_ui/popups/PopupsFixture.h"

using namespace Bowsiege;
using Stage = UITutorial::TutorialStage;
using Vantrel::AbilitiesInfo;

namespace {

// A battle on a chosen level of the sequence with the tutorial laid out over
// it, a touch panel of its own and an ability panel's use event.
class Tutorial : public popups_testing::PopupsTest {
protected:
    Level* level = nullptr;
    PlayerController* player = nullptr;
    UITutorial* tutorial = nullptr;
    engine::SceneObject* touchPanel = nullptr;
    engine::Event<> onAbilityUse;
    // Raised by the level's player-turn event, so the turn helpers can check that exactly one turn
    // began.
    int playerTurns = 0;

    void OpenLevel(int index) {
        // Stored before OpenBattle(), which gets no level argument. The index decides the stage: 0
        // gives Aim, 1 gives Ability and 2 gives Off.
        engine::Preferences::SetInt("G_CurrentLevel", index);
        level = &OpenBattle();
        player = level->GetPlayerController();
        // A fatal assertion needs a function returning void, so the helpers leave their results in
        // members.
        ASSERT_NE(player, nullptr);
        // Hooked up before StartLevel() runs, or the first turn would be missed by the count.
        level->OnPlayerTurn += [this] { ++playerTurns; };
        engine::RectTransform& canvas = Canvas();
        engine::RectTransform& screen = engine::CreateUiObject("Game Screen", canvas);
        screen.Stretch();
        touchPanel = &engine::CreateUiObject("Touch Panel", screen).Owner();
        tutorial = &BuildTutorial(screen, touchPanel, nullptr);
        tutorial->WatchAbilityUse(onAbilityUse);
    }
    // Play starts the camera sweep and then the player's first turn.
    void FirstPlayerTurn() {
        level->StartLevel();
        // Long enough for the sweep to end, yet too short for a second turn; the count of exactly
        // 1 checks both.
        Seconds(3.5);
        ASSERT_EQ(playerTurns, 1);
    }
    // The level's own start of a player turn, as after the enemy's volley.
    void NextPlayerTurn() {
        // Compared with the count before the call, so the helper works after any number of turns.
        const int before = playerTurns;
        level->StartTurn();
        Frames(1);
        ASSERT_EQ(playerTurns, before + 1);
    }
    // A drag too short to loose anything: aiming starts and the turn goes on.
    void StartAiming() {
        // Both calls get the same point, so the drag has no length.
        player->OnBeginDrag(engine::Vector2(600, 900));
        player->OnEndDrag(engine::Vector2(600, 900));
    }
    bool AimHintShown() const { return tutorial->aimTutorial->ActiveSelf(); }
    bool BombHintShown() const { return tutorial->abilityTutorial->Owner().ActiveSelf(); }
    bool CorrectShotShown() const { return player->correctTrajectory->Owner().ActiveSelf(); }
};

}  // namespace

TEST_F(Tutorial, OnTheFirstLevelTheAimingHintComesWithEveryTurnAndGoesWithTheDrag) {
    AbilitiesInfo::Instance().SetBombCount(0);
    OpenLevel(0);
    EXPECT_EQ(tutorial->stage, Stage::Aim);
    EXPECT_FALSE(AimHintShown());
    FirstPlayerTurn();
    EXPECT_TRUE(AimHintShown());
    EXPECT_FALSE(BombHintShown());
    EXPECT_TRUE(touchPanel->ActiveSelf());

    StartAiming();
    EXPECT_FALSE(AimHintShown());
    NextPlayerTurn();
    EXPECT_TRUE(AimHintShown()) << "again at the next turn";
    StartAiming();
    EXPECT_FALSE(AimHintShown());
    // The free bomb belongs to level index 1; here the count has to stay at 0.
    EXPECT_EQ(AbilitiesInfo::Instance().BombCount(), 0);
}

TEST_F(Tutorial, OnTheSecondLevelAimingWaitsForTheBombAndThenTheShotIsShownForOneTurn) {
    AbilitiesInfo::Instance().SetBombCount(0);
    OpenLevel(1);
    EXPECT_EQ(tutorial->stage, Stage::Ability);
    EXPECT_EQ(AbilitiesInfo::Instance().BombCount(), 1) << "one bomb to use";
    FirstPlayerTurn();
    // Extra time after the turn has begun shows that waiting alone does not unlock aiming.
    Seconds(2);
    EXPECT_FALSE(touchPanel->ActiveSelf()) << "no aiming before the bomb";
    EXPECT_TRUE(BombHintShown());
    EXPECT_FALSE(AimHintShown());
    float scale = tutorial->abilityTutorial->GetTransform().LocalScale().x;
    // The scale need not be exactly 1 at this moment, so it is held to a band of 10 percent on
    // either side.
    EXPECT_GE(scale, 0.9f);
    EXPECT_LE(scale, 1.1f);

    // The tutorial only listens for this event, so raising it by hand stands for using the bomb.
    onAbilityUse.Raise();
    Frames(2);
    EXPECT_TRUE(touchPanel->ActiveSelf());
    EXPECT_TRUE(AimHintShown());
    EXPECT_TRUE(CorrectShotShown());
    EXPECT_TRUE(tutorial->abilityTutorialPassed);
    Seconds(0.4);
    // The bomb hint leaves by shrinking, so its scale is read here and not its active flag.
    EXPECT_FLOAT_EQ(tutorial->abilityTutorial->GetTransform().LocalScale().x, 0);

    StartAiming();
    EXPECT_FALSE(AimHintShown());
    EXPECT_TRUE(CorrectShotShown()) << "until the next player turn";
    NextPlayerTurn();
    EXPECT_FALSE(CorrectShotShown());
    // Unlike on the first level, the aiming hint does not come back with the next turn.
    EXPECT_FALSE(AimHintShown());
    EXPECT_TRUE(touchPanel->ActiveSelf());
}

TEST_F(Tutorial, TheBombLevelLeavesAPlayerWithBombsTheirCount) {
    AbilitiesInfo::Instance().SetBombCount(4);
    OpenLevel(1);
    // Only an empty stock is topped up: 0 becomes 1 in the test above, while 4 stays 4.
    EXPECT_EQ(AbilitiesInfo::Instance().BombCount(), 4);
}

TEST_F(Tutorial, FromTheThirdLevelOnItStaysSilent) {
    AbilitiesInfo::Instance().SetBombCount(0);
    OpenLevel(2);
    EXPECT_EQ(tutorial->stage, Stage::Off);
    FirstPlayerTurn();
    // The event is raised although no bomb is awaited, to show that the Off stage ignores it.
    onAbilityUse.Raise();
    Frames(2);
    EXPECT_FALSE(AimHintShown());
    EXPECT_FALSE(BombHintShown());
    EXPECT_TRUE(touchPanel->ActiveSelf());
    EXPECT_EQ(AbilitiesInfo::Instance().BombCount(), 0);
}
