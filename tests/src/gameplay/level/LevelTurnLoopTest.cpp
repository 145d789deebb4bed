/*
 * Plays turns of a loaded battle and checks the order and the delays of what the level announces,
 * then checks its slow motion. The recorder is attached after Play, so the lists begin with the
 * end of the player's turn. VolleyEndingAt shoots for the player, runs a step of the test's
 * choosing while arrows are out and returns the time the volley ended, from which delays are
 * measured. A margin of 2.0 / 60 allows two frames at 60 per second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleSceneFixture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

using namespace level_battle;
using engine::Time;

// What the level announces, in order.
struct TurnLoopRecorder {
    std::vector<std::string> events;

    // The handlers keep this object's address, so a recorder must not be copied or moved and has
    // to live as long as the level can raise events.
    explicit TurnLoopRecorder(Level& level) {
        level.OnTurnStarted += [this](TurnSide side) {
            events.push_back(side == TurnSide::Player ? "start player" : "start enemy");
        };
        level.OnTurnEnd += [this](TurnSide side) {
            events.push_back(side == TurnSide::Player ? "end player" : "end enemy");
        };
        level.OnLevelWin += [this] { events.push_back("win"); };
        level.OnLevelCompleted += [this] { events.push_back("completed"); };
        level.OnLevelLose += [this] { events.push_back("lose"); };
        level.OnLevelFailed += [this] { events.push_back("failed"); };
    }
    bool Has(const std::string& name) const {
        return std::find(events.begin(), events.end(), name) != events.end();
    }
};

class LevelTurnLoopTest : public BattleSceneTest {
protected:
    // Plays a player volley in which `during` runs once the first arrow is away;
    // returns the game time at which the volley ended.
    double VolleyEndingAt(Level& level, const std::function<void()>& during) {
        BarragePtr volley = PlayerVolley(level);
        // Waiting for an arrow makes sure the step below falls inside the volley and not before
        // it.
        EXPECT_TRUE(RunUntil([&] { return volley->ArrowsCount() > 0; }));
        during();
        // The limit is a second beyond the volley's own time-out, so a volley that ends by timing
        // out still passes.
        EXPECT_TRUE(RunUntil([&] { return volley->Ended(); }, Barrage::TIME_OUT + 1));
        return Time::GameTime();
    }
};

TEST_F(LevelTurnLoopTest, AVolleyThatKillsTheLastEnemyWinsOneSecondAfterItEndsAndNoTurnFollows) {
    Level& level = LoadBattle();
    Play(level);
    TurnLoopRecorder recorder(level);
    const double ended = VolleyEndingAt(level, [&] { KillAll(*level.GetAIController()); });

    ASSERT_TRUE(RunUntil([&] { return recorder.Has("end player"); }, 3));
    // The enemies died during the volley, yet the second is counted from the volley's end.
    EXPECT_NEAR(Time::GameTime() - ended, 1.0, 2.0 / 60);
    // Comparing the whole list also rules out extra events, such as an enemy turn starting before
    // the win.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"end player", "win", "completed"}));
    EXPECT_FALSE(level.LevelStarted());

    Seconds(5);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"end player", "win", "completed"}))
        << "no turn starts after the win";
    EXPECT_FALSE(level.GetAIController()->Enabled());
    EXPECT_EQ(Info().LastGameWin(), 1);
}

TEST_F(LevelTurnLoopTest, BothSidesEmptyAfterAVolleyLoseTheBattle) {
    Level& level = LoadBattle();
    Play(level);
    TurnLoopRecorder recorder(level);
    // With both sides empty the loss takes precedence: no win may appear in the list.
    VolleyEndingAt(level, [&] {
        KillAll(*level.GetAIController());
        KillAll(*level.GetPlayerController());
    });
    Seconds(3);

    EXPECT_EQ(recorder.events, (std::vector<std::string>{"end player", "lose", "failed"}));
    EXPECT_EQ(Info().LastGameWin(), 0);
}

TEST_F(LevelTurnLoopTest, APopupThatBlocksTurnsHoldsTheHandOverUntilItClosesThenOneSecond) {
    Level& level = LoadBattle();
    Play(level);
    TurnLoopRecorder recorder(level);
    level.SetBlockTurns(true);
    VolleyEndingAt(level, [] {});
    // Far beyond the usual one-second delay, so an empty list can be put down to the block.
    Seconds(4);
    EXPECT_TRUE(recorder.events.empty()) << "the popup holds the turn";

    level.SetBlockTurns(false);
    const double released = Time::GameTime();
    ASSERT_TRUE(RunUntil([&] { return recorder.Has("end player"); }, 3));
    // The second starts anew when the block is lifted; the four seconds already waited do not
    // count towards it.
    EXPECT_NEAR(Time::GameTime() - released, 1.0, 2.0 / 60);
    ASSERT_TRUE(RunUntil([&] { return recorder.Has("start enemy"); }, 2));
    EXPECT_TRUE(level.GetAIController()->Enabled());
    EXPECT_FALSE(level.GetPlayerController()->Enabled());
}

TEST_F(LevelTurnLoopTest, ArrowsOfATurnGoAtTheCleanUpAfterTheNextTurn) {
    Level& level = LoadBattle();
    Play(level);
    TurnLoopRecorder recorder(level);
    VolleyEndingAt(level, [] {});
    // Keeps its own list to follow these arrows while the level's list changes. An entry tests
    // false once its arrow is gone.
    const std::vector<engine::Ref<Arrow>> first = level.SpawnedArrows();
    ASSERT_FALSE(first.empty());

    // The enemy's turn starts, its clean-up runs, and the player's arrows still lie there.
    ASSERT_TRUE(RunUntil([&] { return recorder.Has("start enemy"); }, 3));
    Frames(2);
    int lying = 0;
    for (const auto& arrow : first) lying += arrow ? 1 : 0;
    EXPECT_GT(lying, 0);
    for (const auto& arrow : first) {
        if (arrow) {
            // An arrow has a count of 1 after the first clean-up and goes at the second, so it
            // lies through one turn of the other side.
            EXPECT_EQ(arrow->Turns(), 1);
        }
    }

    // The enemy shoots by itself; the player's next turn clears the first volley's arrows.
    ASSERT_TRUE(RunUntil([&] { return recorder.Has("start player"); }, 20));
    Frames(2);
    for (const auto& arrow : first) EXPECT_FALSE(arrow) << "an arrow of turn 1 is still there";
    int enemyArrows = 0;
    for (const auto& arrow : level.SpawnedArrows())
        if (arrow) {
            ++enemyArrows;
            // The arrows still lying all belong to the enemy, one turn younger than the volley
            // just cleared.
            EXPECT_EQ(arrow->Team(), 1);
        }
    EXPECT_GT(enemyArrows, 0) << "the enemy's arrows lie through this turn change";
}

TEST_F(LevelTurnLoopTest, ASecondExplosionDoesNotRestartOrExtendTheSlowMotion) {
    Level& level = LoadBattle();
    level.SlowMotion(1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), Level::SLOW_MOTION_SCALE);
    // Kept to tell later whether a call reused this ramp or made a new one.
    const engine::TweenPtr ramp = level.SlomoTween();
    const double start = Time::RealtimeSinceStartup();

    Seconds(0.5);
    const float halfway = Time::TimeScale();
    EXPECT_GT(halfway, Level::SLOW_MOTION_SCALE);
    EXPECT_LT(halfway, 1);
    // At a time scale of 0.5 the physics step has to be half of PHYSICS_STEP.
    EXPECT_NEAR(Time::FixedDeltaTime(), halfway * Level::PHYSICS_STEP, 1e-6f)
        << "the physics step follows the time scale";
    level.SlowMotion(1);
    // The same tween and an unchanged scale show that the second call was ignored.
    EXPECT_EQ(level.SlomoTween(), ramp);
    EXPECT_FLOAT_EQ(Time::TimeScale(), halfway);

    RunUntil([&] { return !ramp->IsActive(); }, 5);
    // Measured from the first call. Had the second call restarted the ramp, it would end half a
    // second late.
    EXPECT_NEAR(Time::RealtimeSinceStartup() - start, Level::SLOW_MOTION_SECONDS, 2.0 / 60);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), Level::PHYSICS_STEP);

    level.SlowMotion(1);
    EXPECT_NE(level.SlomoTween(), ramp) << "a finished ramp may start again";
    EXPECT_FLOAT_EQ(Time::TimeScale(), Level::SLOW_MOTION_SCALE);
}

TEST_F(LevelTurnLoopTest, SlowMotionEasesInQuadraticallyOverRealTime) {
    Level& level = LoadBattle();
    level.SlowMotion(1);
    // Half time holds only while the ramp lasts one second; changing SLOW_MOTION_SECONDS means
    // changing this wait.
    Seconds(0.5);
    // Quadratic ease-in: a quarter of the way at half time.
    const float expected = Level::SLOW_MOTION_SCALE + (1 - Level::SLOW_MOTION_SCALE) * 0.25f;
    // From a scale of 0.2, say, the ease-in stands at 0.2 + 0.8 * 0.25 = 0.4, while a linear ramp
    // would be at 0.6, far outside the margin.
    EXPECT_NEAR(Time::TimeScale(), expected, 0.03f);
}

}  // namespace
