/*
 * Loads battle scenes by level index and checks what stands in them, then drives upgrades, kills,
 * pauses and reloads and checks what they leave in the stored player values. The table-driven
 * suites pair a level index or an upgrade count with expected results, while the plain tests
 * script one situation apiece. The tests share the fixture's world and the player record behind
 * Info(), so the order of writing a stored value, loading the battle and calling the level
 * matters. A level obtained from LoadBattle is to be used until the next load, which hands back
 * another one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BattleSceneFixture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/battle/Trajectory.h"
#include "gameplay/side/PlayerController.h"
#include "engine/tween/Tween.h"
#include "framework/AnalyticsService.h"
#include "gameplay/building/BrickCutter.h"
#include "gameplay/castle/Ground.h"
#include "gameplay/destruction/Test.h"

namespace {

using namespace level_battle;
using Vantrel::PlayerInfo;

// GoogleTest wants one fixture class per suite, so the plain tests get their own beside the
// table-driven classes, which also carry a parameter type.
class LevelSetupTest : public BattleSceneTest {};

// The highest step the strip climbs to, counting rises and falls in order.
int HighestGroundStep(const Ground& ground, float stepHeight) {
    // Both ends start at height 0, so 0 counts even if no segment lies there: segments at 2 and 4
    // with a step of 2 give (4 - 0) / 2 = 2. The result is the span between the extremes, not a
    // sum of climbs, and an empty strip gives 0.
    float lowest = 0, highest = 0;
    for (const auto& segment : ground.Segments()) {
        const float y = segment->GetTransform().Position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    // Rounding absorbs float error in the positions: a quotient of 2.9999 has to count as 3 steps,
    // where a plain cast would give 2.
    return int(std::lround((highest - lowest) / stepHeight));
}

struct LevelIndexCase {
    int index;
    // An upper limit, not an exact height. 0 additionally demands a strip of exactly FLAT_SEGMENTS
    // segments.
    int maxGroundStep;
    // An interval on x that the enemy's segment has to touch. The castle's own position may lie
    // outside it.
    float enemyRangeFrom, enemyRangeTo;
    bool chest;
};

class LevelIndexTest : public BattleSceneTest,
                       public ::testing::WithParamInterface<LevelIndexCase> {};

TEST_P(LevelIndexTest, GroundEnemyRangeAndChestFollowTheLevelIndex) {
    const LevelIndexCase c = GetParam();
    Level& level = LoadBattle(c.index);
    const Ground& ground = *Ground::Instance();
    // Rises and falls are half a step at each end: a step is the rising piece's half height.
    const float step = ground.upSegment->Bounds().extents.y;
    EXPECT_LE(HighestGroundStep(ground, step), c.maxGroundStep);
    if (c.maxGroundStep == 0) {
        EXPECT_EQ(ground.Segments().size(), size_t(Ground::FLAT_SEGMENTS));
    }

    // The enemy castle stands on a segment whose span meets its range.
    const GroundSegment* segment = level.GetAIController()->CurrentSegment();
    // Stops the test here, because the checks below dereference the segment.
    ASSERT_NE(segment, nullptr);
    const engine::Bounds span = segment->WorldBounds();
    // Two intervals meet when neither begins after the other ends. A segment spanning 60..100
    // meets the range 30..70, since 70 >= 60 and 30 <= 100, although its centre at 80 is outside
    // the range.
    EXPECT_GE(c.enemyRangeTo, span.Min().x);
    EXPECT_LE(c.enemyRangeFrom, span.Max().x);
    EXPECT_FLOAT_EQ(level.GetAIController()->Castle()->GetTransform().Position().x, span.center.x);
    // The player's castle stands in -60..0.
    const engine::Bounds playerSpan = level.GetPlayerController()->CurrentSegment()->WorldBounds();
    // The same overlap test with the range -60..0 written out.
    EXPECT_GE(0, playerSpan.Min().x);
    EXPECT_LE(-60, playerSpan.Max().x);

    // Has to be an assertion: with a chest expected but absent, the block below would dereference
    // null.
    ASSERT_EQ(level.GetChest() != nullptr, c.chest);
    if (c.chest) {
        const float x = level.GetChest()->GetTransform().Position().x;
        const engine::Bounds& castle = level.GetAIController()->Castle()->CastleBounds();
        // Either side of the castle will do, as long as the chest's position is clear of the
        // castle's bounds.
        EXPECT_TRUE(x < castle.Min().x || x > castle.Max().x) << "beside the enemy castle";
        EXPECT_GE(x, span.Min().x);
        EXPECT_LT(x, span.Max().x);
        EXPECT_FLOAT_EQ(level.GetChest()->GetTransform().Position().y,
                        segment->GetTransform().Position().y);
    }
}

// The generator turns the index into the test's name, such as Level20, so an index may appear once
// in this list. Levels 20 and 27 share ground limit and range and differ in the chest alone.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelIndexTest,
    ::testing::Values(LevelIndexCase{0, 0, 30, 70, false}, LevelIndexCase{2, 0, 40, 80, true},
                      LevelIndexCase{3, 1, 45, 85, false}, LevelIndexCase{20, 4, 130, 170, true},
                      LevelIndexCase{27, 4, 130, 170, false}),
    [](const auto& info) { return "Level" + std::to_string(info.param.index); });

struct EnemyCastleCase {
    int index;
    // Written without the "(Clone)" suffix, which the test appends: "Keep_Enemy" is looked for as
    // "Keep_Enemy(Clone)".
    const char* castle;
    // What the level events report as "level_name".
    const char* levelName;
};

class LevelEnemyCastleTest : public BattleSceneTest,
                             public ::testing::WithParamInterface<EnemyCastleCase> {};

// Default and Boss levels take the k-th castle of their collection, k counting the
// earlier levels of the same feature over the whole sequence, loops included; Gold
// and Draka levels keep the castle of the scene.
TEST_P(LevelEnemyCastleTest, TheEnemyCastleCountsEarlierLevelsOfTheSameFeature) {
    const EnemyCastleCase c = GetParam();
    Level& level = LoadBattle(c.index);
    ASSERT_NE(level.EnemyCastleObject(), nullptr);
    EXPECT_EQ(level.EnemyCastleObject()->Name(), std::string(c.castle) + "(Clone)");
    ASSERT_NE(level.Pack(), nullptr);
    EXPECT_EQ(level.Pack()->GetLevelName(level.LevelInPack()), c.levelName);
}

// Index 33 expects the same castle as index 0 although 18 Default levels precede it, so the choice
// has to wrap round the collection instead of running off its end. Indices 2 and 5 cover the
// levels that keep the scene's castle.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEnemyCastleTest,
    ::testing::Values(EnemyCastleCase{0, "Palisade_Enemy", "palisade"},
                      EnemyCastleCase{3, "Keep_Enemy", "keep"},
                      EnemyCastleCase{9, "BossBastion_Enemy", "bossbastion"},
                      EnemyCastleCase{2, "GoldTreasury_Enemy", "goldtreasury"},
                      EnemyCastleCase{5, "DrakaLair_Enemy", "drakalair"},
                      // The second loop: 18 Default levels came before.
                      EnemyCastleCase{33, "Palisade_Enemy", "palisade"},
                      EnemyCastleCase{52, "Arsenal_Enemy", "arsenal"}),
    [](const auto& info) { return "Level" + std::to_string(info.param.index); });

TEST_F(LevelSetupTest, TheEnemyCastlesFlagsWearThePacksColour) {
    // Index 9 is the boss level in the castle table above.
    Level& level = LoadBattle(9);
    ASSERT_NE(level.Pack(), nullptr);
    const auto& flags = level.GetAIController()->CastleFlags();
    ASSERT_FALSE(flags.empty()) << "the boss castle carries flags";
    for (const auto& flag : flags) {
        ASSERT_TRUE(flag);
        engine::Renderer* cloth = nullptr;
        // Picks the flag's renderer that is not a sprite. Should a flag have several, the last one
        // found is checked.
        for (auto* renderer : flag->Owner().GetComponents<engine::Renderer>())
            if (!dynamic_cast<engine::SpriteRenderer*>(renderer))
                cloth = renderer;
        ASSERT_NE(cloth, nullptr);
        // The pack's material is expected in the second slot; the first is left unchecked.
        EXPECT_EQ(cloth->SharedMaterials().at(1), level.Pack()->castleFlagMaterial);
    }
}

TEST_F(LevelSetupTest, SpaceGivesAThousandCoinsOnlyWithTheDeveloperAids) {
    Level& level = LoadBattle();
    auto& input = world.System<engine::InputSystem>();
    // An odd starting amount makes both outcomes plain: 7 if Space does nothing, 7 + 1000 = 1007
    // if it pays once.
    Info().SetMoney(7);
    input.KeyDown(engine::KeyCode::Space);
    Frames(1);
    input.KeyUp(engine::KeyCode::Space);
    // The release gets a frame of its own, so the press further down is a new one and not a
    // continuation.
    Frames(1);
    EXPECT_EQ(Info().Money(), 7) << "this scene was built without them";

    // Switched on in the running level, with no reload, so the flag has to be read when the key is
    // pressed.
    level.debugKeys = true;
    input.KeyDown(engine::KeyCode::Space);
    Frames(3);  // held: once
    input.KeyUp(engine::KeyCode::Space);
    Frames(1);
    // Paying on all three held frames would give 3007 instead.
    EXPECT_EQ(Info().Money(), 1007);
}

TEST_F(LevelSetupTest, TheDeveloperAidsKnockAPieceOutOfTheEnemyCastleAndCutABrick) {
    BattleSceneOptions aids;
    aids.developerAids = true;
    // Has to come before LoadBattle, so that the scene being loaded is the one built with the
    // aids.
    RegisterBattleScene(world, aids);
    Level& level = LoadBattle();
    const Bowsiege::Test* test = world.FindObjectOfType<Bowsiege::Test>();
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(test->target);
    // Ties the target to the enemy: the castle found among its parents must be the one the enemy
    // controller uses.
    EXPECT_EQ(test->target->Owner().GetComponentInParent<Castle>(),
              level.GetAIController()->Castle());
    EXPECT_NE(world.FindObjectOfType<BrickCutter>(), nullptr);

    size_t standing = 0;
    // The conditional covers the whole test, so a piece counts as standing if it still exists and
    // is not broken. A piece that is gone counts the same as a broken one.
    for (const auto& piece : test->target->pieces) standing += piece && !piece->broken ? 1 : 0;
    Seconds(1);  // a body breaks only once it has settled
    // Anchored pieces at the foot never break: a few presses.
    auto& input = world.System<engine::InputSystem>();
    // A down frame and an up frame make one press, so this is eight separate presses and not one
    // long hold.
    for (int press = 0; press < 8; ++press) {
        input.KeyDown(engine::KeyCode::Space);
        Frames(1);
        input.KeyUp(engine::KeyCode::Space);
        Frames(1);
    }
    size_t after = 0;
    for (const auto& piece : test->target->pieces) after += piece && !piece->broken ? 1 : 0;
    // Asks for fewer pieces, not for a number, since a press may fall on an anchored piece and
    // break nothing.
    EXPECT_LT(after, standing);
    int cutBricks = 0;
    world.VisitLoaded(false, [&](engine::SceneObject& o) {
        cutBricks += o.Name() == "block" ? 1 : 0;
        return true;
    });
    EXPECT_GT(cutBricks, 0);
}

TEST_F(LevelSetupTest, OpeningTheChestIsAnnounced) {
    Level& level = LoadBattle(2);
    ASSERT_NE(level.GetChest(), nullptr);
    int opened = 0;
    level.OnChestDestroyed += [&] { ++opened; };
    // 1000 damage twice with no frame between. The count of 1 shows that the pair of hits raises a
    // single announcement.
    level.GetChest()->Damage({1000, {}, Vector3(0), Vector3(0)});
    level.GetChest()->Damage({1000, {}, Vector3(0), Vector3(0)});
    EXPECT_EQ(opened, 1);
}

TEST_F(LevelSetupTest, AFreshInstallMatchesTheEnemyAtOnceAndAgainAfterThreeWins) {
    // A pointer and not a reference, because the loop below has to aim it at the level of the
    // latest load.
    Level* level = &LoadBattle();
    // The first load matches the enemy straight away, which stores the player's power and sets the
    // counter to 3.
    EXPECT_EQ(Info().WinsUnilDifficultyUps(), 3);
    const float firstPower = level->GetPlayerController()->GetPower();
    EXPECT_FLOAT_EQ(Info().CachedPlayerPower(), firstPower);
    // Bought between battles; the enemy matches it only at the next matching.
    Info().SetGearLevel(3);

    // The counter runs 3, 2, 1, 0 over the three wins. The loads after wins 1 and 2 keep the old
    // stored power; the load after win 3 finds 0, matches again and puts the counter back to 3.
    for (int win = 1; win <= 3; ++win) {
        Level::DebugWin();
        EXPECT_EQ(Info().WinsUnilDifficultyUps(), 3 - win);
        level = &LoadBattle(win);
        if (win < 3) {
            EXPECT_FLOAT_EQ(Info().CachedPlayerPower(), firstPower) << "after win " << win;
        }
    }
    EXPECT_EQ(Info().WinsUnilDifficultyUps(), 3);
    EXPECT_FLOAT_EQ(Info().CachedPlayerPower(), level->GetPlayerController()->GetPower());
    // Without this check the equality above would also hold if the gear bought had changed
    // nothing.
    EXPECT_GT(Info().CachedPlayerPower(), firstPower);
}

TEST_F(LevelSetupTest, ALostBattleDoesNotCountTowardsTheNextMatching) {
    LoadBattle();
    Level::DebugLose();
    // 3 is the value left by the load, so the loss has taken nothing off.
    EXPECT_EQ(Info().WinsUnilDifficultyUps(), 3);
}

struct UpgradeCase {
    const char* name;
    // The upgrade count with the upgrade under test already included. The test stores it before
    // the call, so 4 means that this is the fourth.
    int levelUpsAfter;
    int counterBefore;
    int counterAfter;
};

class LevelUpgradeTest : public BattleSceneTest,
                         public ::testing::WithParamInterface<UpgradeCase> {};

// A count divisible by 4 puts the counter at 1, so one more win brings it to 0 and the following
// load matches the enemy. Other counts leave the counter as it was.
TEST_P(LevelUpgradeTest, EveryFourthUpgradeBringsTheNextMatchingToTheNextWin) {
    const UpgradeCase c = GetParam();
    // The three upgrade methods need the same signature for this list to have one element type. A
    // battle is loaded for each, so no upgrade works on a level that another has changed.
    for (auto upgrade : {&Level::UpdateGear, &Level::UpdateArmy, &Level::UpdateCastle}) {
        Level& level = LoadBattle();
        // Written after the load, since loading can itself match the enemy and put the counter
        // back to 3.
        Info().SetWinsUnilDifficultyUps(c.counterBefore);
        Info().SetPlayerLevelUps(c.levelUpsAfter);
        (level.*upgrade)();
        EXPECT_EQ(Info().WinsUnilDifficultyUps(), c.counterAfter);
    }
}

// Fourth goes from 3 to 1 and Eighth from 2 to 1: the counter is set to 1, not lowered by a fixed
// amount. Fifth starts at 2 to show that an untouched counter is not reset to 3 either.
INSTANTIATE_TEST_SUITE_P(Upgrades, LevelUpgradeTest,
                         ::testing::Values(UpgradeCase{"Third", 3, 3, 3},
                                           UpgradeCase{"Fourth", 4, 3, 1},
                                           UpgradeCase{"Fifth", 5, 2, 2},
                                           UpgradeCase{"Eighth", 8, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSetupTest, AnArmyUpgradeSeatsOneMoreUnitThatGrowsIn) {
    Level& level = LoadBattle();
    PlayerController& player = *level.GetPlayerController();
    const size_t before = player.Units().size();
    EXPECT_EQ(before, size_t(level.unitsCountBoost));
    int healthBars = 0;
    level.OnHealthBar += [&] { ++healthBars; };
    // The stored level is raised first, because UpdateArmy takes no argument and seats units by
    // what is stored.
    Info().SetArmyLevel(1);
    level.UpdateArmy();
    // Must hold before back() is read, or the checks below would look at a unit that was seated
    // all along.
    ASSERT_EQ(player.Units().size(), before + 1);
    engine::Transform& grown = player.Units().back()->GetTransform();
    EXPECT_FLOAT_EQ(grown.LocalScale().x, 0);
    Seconds(1);
    EXPECT_NEAR(grown.LocalScale().x, 1, 1e-4f);
    // One announcement for the upgrade, not one per seated unit.
    EXPECT_EQ(healthBars, 1);
}

TEST_F(LevelSetupTest, ACastleUpgradeReplacesTheCastleWhereItStoodAndReseatsTheUnits) {
    Level& level = LoadBattle();
    PlayerController& player = *level.GetPlayerController();
    const Castle* old = player.Castle();
    // Copied by value before the upgrade, as the old castle may be gone afterwards. The old
    // pointer is later compared as an address and not followed.
    const Vector3 at = old->GetTransform().Position();
    Info().SetCastleLevel(1);
    level.UpdateCastle();
    const Castle* upgraded = player.Castle();
    ASSERT_NE(upgraded, old);
    EXPECT_EQ(upgraded->GetTransform().Position(), at);
    // Unit i belongs on spawn point i, so the order of both lists matters and there must be at
    // least as many points as units.
    for (size_t i = 0; i < player.Units().size(); ++i)
        EXPECT_EQ(player.Units()[i]->GetTransform().Position(),
                  upgraded->SpawnPoints()[i].position);
    Frames(3);
    EXPECT_GT(upgraded->CastleBounds().extents.x, 0) << "framed a physics step later";
}

TEST_F(LevelSetupTest, AGearUpgradeSwellsEveryUnitOnePerFrame) {
    Level& level = LoadBattle();
    PlayerController& player = *level.GetPlayerController();
    Info().SetGearLevel(2);
    // Read after the new gear level is stored. That it is still lower shows that UpdateGear, not
    // the stored number, strengthens units already standing.
    const float weaker = player.GetPower();
    level.UpdateGear();
    EXPECT_GT(player.GetPower(), weaker);
    Frames(2);
    // Two frames in, the first unit is in the middle of its scale animation, so its size must
    // differ from 1. A second later the whole row has to be back at 1.
    EXPECT_NE(player.Units().front()->GetTransform().LocalScale(), Vector3(1)) << "punched";
    Seconds(1);
    for (const auto& unit : player.Units())
        EXPECT_NEAR(unit->GetTransform().LocalScale().x, 1, 1e-4f);
}

TEST_F(LevelSetupTest, AnEnemyKillPaysFiveCoinsAtOnceEvenWhenTheBattleIsLost) {
    // The stored money is prepared before the load, so the expected sums start from 100: two kills
    // at 5 coins make 110.
    Info().SetMoney(100);
    Info().SetStartMoneyGiven(1);  // the menu's one-time grant is not counted here
    Level& level = LoadBattle();
    Kill(*level.GetAIController()->Units().front());
    EXPECT_EQ(Info().Money(), 105);
    EXPECT_EQ(level.TotalMoneyForRound(), 5);
    Kill(*level.GetAIController()->Units().front());
    EXPECT_EQ(level.TotalMoneyForRound(), 10);

    level.PlayerLose();
    // A second store opened on the same file sees what has reached the disk, not what the running
    // game holds in memory. The fallback of 0 cannot be mistaken for 110.
    engine::PreferencesStore reread(folder.Path() / "prefs.db");
    EXPECT_EQ(reread.GetInt(Vantrel::StoredKeys::PLAYER_MONEY, 0), 110) << "flushed at the loss";
}

TEST_F(LevelSetupTest, ALostLevelReportsTheEnemyHealthTakenAsProgress) {
    Level& level = LoadBattle();
    EXPECT_FLOAT_EQ(level.GetProgress(), 0);
    AIController& enemy = *level.GetAIController();
    Kill(*enemy.Units().front());
    const float left = enemy.PercentTotalHealth();
    // Makes sure the kill took some health. With nothing taken the next check would compare 0 with
    // 0.
    ASSERT_LT(left, 1);
    // Progress is the share taken: with 0.75 of the enemy's health left it is 0.25.
    EXPECT_FLOAT_EQ(level.GetProgress(), 1 - left);
    EXPECT_FLOAT_EQ(level.EnemyPercentTotalHealth(), left);
}

TEST_F(LevelSetupTest, PauseAndResumeWriteTheProgressOnlyDuringALevel) {
    Level& level = LoadBattle();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // Asks for a value not above 0 instead of exactly 0, so a negative default passes as well.
    EXPECT_FALSE(Info().SavedGameTime() > 0) << "before Play nothing is written";

    Play(level);
    Kill(*level.GetAIController()->Units().front());
    // No frame runs from here to the resume, so this one reading is valid for both writes.
    const float sinceLoad = float(engine::Time::TimeSinceLevelLoad());
    world.SetApplicationPaused(true);
    EXPECT_NEAR(Info().SavedGameTime(), sinceLoad, 1e-3f);
    EXPECT_FLOAT_EQ(Info().SavedProgress(), level.GetProgress());
    EXPECT_GT(Info().SavedProgress(), 0);
    // The level time counts from the start that the analytics service noted, not from the scene
    // load used above.
    const float levelTime =
        float(engine::Time::GameTime() - Vantrel::AnalyticsService::Instance().LevelStartTime());
    EXPECT_NEAR(Info().SavedLevelTime(), levelTime, 1e-3f);
    world.SetApplicationPaused(false);
    // Pause and resume both add the full time since the load, not the time since the last write.
    // With 2 seconds on the clock the stored total goes to 2 and then to 4.
    EXPECT_NEAR(Info().SavedGameTime(), 2 * sinceLoad, 1e-3f) << "each adds the whole time";
    engine::PreferencesStore reread(folder.Path() / "prefs.db");
    EXPECT_NEAR(reread.GetFloat(Vantrel::StoredKeys::SAVED_GAME_TIME, 0), 2 * sinceLoad, 1e-3f);

    level.PlayerLose();
    // Read after the loss, so whatever the loss itself writes does not disturb the comparison.
    const float afterLoss = Info().SavedGameTime();
    world.SetApplicationPaused(true);
    EXPECT_FLOAT_EQ(Info().SavedGameTime(), afterLoss) << "after the result nothing is written";
}

TEST_F(LevelSetupTest, PlayAsksForTheLeaveReportAndTheNextSceneSendsIt) {
    Level& level = LoadBattle();
    EXPECT_EQ(Info().IsNeedToSendEventOnStart(), 0);
    int started = 0;
    level.OnLevelStarted += [&] { ++started; };
    level.StartLevel();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(level.LevelStarted());
    // The flag stays raised while the level runs. A level left in this state is what the next
    // scene has to report, and reporting lowers the flag again.
    EXPECT_EQ(Info().IsNeedToSendEventOnStart(), 1);
    // Left without an ending: the next battle scene reports it once its castles settled.
    LoadBattle();
    EXPECT_EQ(Info().IsNeedToSendEventOnStart(), 0);
}

// Every live thing of the world the scene can leave behind.
struct LevelWorldCensus {
    size_t objects = 0, components = 0, assets = 0, routines = 0, tweens = 0;
    int bodies = 0, statics = 0;

    static LevelWorldCensus Of(engine::World& world) {
        LevelWorldCensus c;
        world.VisitLoaded(true, [&](engine::SceneObject& o) {
            ++c.objects;
            c.components += o.Components().size();
            return true;
        });
        // Asking for the common base type counts assets whatever their kind.
        c.assets = world.FindAssetsOfType<engine::Object>().size();
        c.routines = world.Routines().Count();
        c.tweens = engine::TweenSystem::Current().ActiveCount();
        c.bodies = world.System<engine::PhysicsWorld>().BodyCount();
        c.statics = world.System<engine::PhysicsWorld>().StaticCount();
        return c;
    }
    // Compares member by member, so a field added here joins the comparison by itself. The reload
    // test still needs a line of its own to name that field when it differs.
    bool operator==(const LevelWorldCensus&) const = default;
};

TEST_F(LevelSetupTest, ReloadingTheBattleTwentyTimesLeavesNothingBehind) {
    LoadBattle();
    Seconds(2);  // tweens of the first frames settle
    // The baseline is taken after one full load, so anything created once and kept is already in
    // it and does not look like growth.
    const LevelWorldCensus first = LevelWorldCensus::Of(world);
    ASSERT_GT(first.objects, 0u);
    for (int reload = 1; reload <= 20; ++reload) {
        world.LoadScene(BATTLE_SCENE_INDEX);
        Frames(1);
        // The same settling time as for the baseline; a shorter wait could count tweens or
        // routines that are merely still running.
        Seconds(2);
        const LevelWorldCensus now = LevelWorldCensus::Of(world);
        EXPECT_EQ(now.objects, first.objects) << "reload " << reload;
        EXPECT_EQ(now.components, first.components) << "reload " << reload;
        EXPECT_EQ(now.assets, first.assets) << "reload " << reload;
        EXPECT_EQ(now.routines, first.routines) << "reload " << reload;
        EXPECT_EQ(now.tweens, first.tweens) << "reload " << reload;
        EXPECT_EQ(now.bodies, first.bodies) << "reload " << reload;
        EXPECT_EQ(now.statics, first.statics) << "reload " << reload;
        // Stops at the first difference, since a steady leak would otherwise be reported again on
        // each later reload. The separate checks above say which count moved.
        if (now != first)
            break;
    }
}

}  // namespace

// The sky runs from #8FD3FF to a near-white #E6F6FF at the horizon, the ground is grass
// #7BC86C over earth #A9784F: a dot must hold a dark part against the pale sky and a light
// part against the ground, and be big enough to see with the camera drawn back.
TEST_F(LevelSetupTest, TheAimingPreviewsDotsStandOutAgainstSkyAndGround) {
    Level& level = LoadBattle(1);
    PlayerController& player = *level.GetPlayerController();
    for (const Trajectory* row : {player.trajectory.Get(), player.ghostTrajectory.Get(),
                                  player.correctTrajectory.Get()}) {
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->spritePrefab.Get(), nullptr);
        const engine::Sprite* sprite = row->spritePrefab->GetSprite();
        ASSERT_NE(sprite, nullptr);
        // A size of 50 at a scale of 2 gives 50 / 100 * 2 = 1 and just passes.
        EXPECT_GE(sprite->Size().x / 100 * row->spriteScale, 1.0f) << "world units across";
        const std::vector<uint8_t>& rgba = sprite->GetTexture()->Pixels();
        int dark = 0, light = 0, opaque = 0;
        // Four bytes make a pixel, red first and alpha last. The i + 3 bound keeps an incomplete
        // last group from being read and makes an empty buffer count nothing.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            // Soft, half-transparent edge pixels are left out, as what they look like depends on
            // the background.
            if (rgba[i + 3] < 230)
                continue;
            ++opaque;
            // The weights add up to 1, so black gives 0 and white 1. By this measure the sky runs
            // from about 0.78 to 0.95, the grass is about 0.69 and the earth about 0.50.
            const float luminance =
                (0.2126f * rgba[i] + 0.7152f * rgba[i + 1] + 0.0722f * rgba[i + 2]) / 255;
            // Pixels from 0.25 to 0.9 count as neither. They still add to the opaque total, so a
            // dot made mostly of middle tones fails both shares below.
            dark += luminance < 0.25f;
            light += luminance > 0.9f;
        }
        // Also keeps the divisions below from dividing by zero.
        ASSERT_GT(opaque, 0);
        EXPECT_GT(float(dark) / float(opaque), 0.2f) << "a dark ring for the sky";
        EXPECT_GT(float(light) / float(opaque), 0.2f) << "a light core for the ground";
    }
}
