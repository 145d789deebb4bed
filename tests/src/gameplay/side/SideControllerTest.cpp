/*
 * Checks the behaviour that player and enemy sides share: seating units, adding up health and
 * power, announcing damage and death, clearing the line of fire for a turn, and changing castles.
 * The tests seat a side as a level would, act on it, then read back its totals, events and
 * positions. Two kinds of health figure run side by side: the total grows as soon as a unit joins,
 * while the share left is worked out when the squad is set up and when a unit is hit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/battle/UnitStats.h"
#include "gameplay/castle/CastleModule.h"
#include "gameplay/side/AIController.h"
#include "gameplay/side/PlayerController.h"
#include "src/gameplay/side/SideScene.h"

using namespace side_testing;

namespace {

class SideControllerTest : public SideWorld {
protected:
    static void Hit(Unit& unit, float damage) {
        unit.Damage(DamageInfo{damage, nullptr, Vector3(0), Vector3(0)});
    }
    // Adds up current health unit by unit, which gives a figure to hold against the controller's
    // own total.
    static float HealthOf(const UnitList& units) {
        float sum = 0;
        for (const Ref<Unit>& u : units) sum += u->Health();
        return sum;
    }
};

}  // namespace

TEST_F(SideControllerTest, AskingForMoreUnitsThanSeatsFillsEverySeatAtFullHealth) {
    auto& side = MakeSide<AIController>("Enemy");
    int raised = 0;
    // Subscribed before seating, so announcements made while the squad is being created would be
    // counted too.
    side.OnUnitDamage += [&] { ++raised; };
    SeatEnemy(side, {60, 0, 0});
    const auto& seats = side.Castle()->SpawnPoints();
    ASSERT_GT(seats.size(), 1u);

    ASSERT_EQ(side.Units().size(), seats.size());
    for (size_t i = 0; i < seats.size(); ++i) {
        const Unit& unit = *side.Units()[i];
        EXPECT_EQ(unit.Team(), 1);
        EXPECT_NEAR(glm::distance(unit.GetTransform().Position(), seats[i].position), 0, 1e-4f)
            << "unit " << i << " sits on seat " << i;
    }
    EXPECT_FLOAT_EQ(side.TotalHealth(), HealthOf(side.Units()));
    EXPECT_FLOAT_EQ(side.PercentTotalHealth(), 1);
    EXPECT_EQ(raised, 1) << "the share is announced once, after the squad is seated";
    // Without a free seat CreateUnit returns null and adds nothing to the list, so a caller has to
    // check the result.
    EXPECT_EQ(side.CreateUnit(1, 0, -UNIT_ANGLE), nullptr) << "the castle is full";
    EXPECT_EQ(side.Units().size(), seats.size());
}

TEST_F(SideControllerTest, AUnitAddedLaterEnlargesTheTotalTheShareIsTakenOf) {
    auto& side = MakeSide<PlayerController>("Player");
    SeatPlayer(side, 3);
    const float each = side.Units()[0]->Health();
    // The hit of 5 must leave its target alive. A death would take the unit off the list and upset
    // the sums below.
    ASSERT_GT(each, 5);
    Hit(*side.Units()[0], 5);
    EXPECT_FLOAT_EQ(side.PercentTotalHealth(), (3 * each - 5) / (3 * each));

    // With 20 health each, for example, the share is 55 / 60 after the first hit and stays there
    // when the recruit joins, though the total is now 80. The next hit, of 1, makes it 74 / 80.
    Unit* recruit = side.CreateUnit(0, 0, UNIT_ANGLE);
    ASSERT_NE(recruit, nullptr);
    EXPECT_FLOAT_EQ(side.TotalHealth(), 4 * each);
    EXPECT_FLOAT_EQ(side.PercentTotalHealth(), (3 * each - 5) / (3 * each))
        << "a new unit alone recomputes nothing";
    Hit(*recruit, 1);
    EXPECT_FLOAT_EQ(side.PercentTotalHealth(), (4 * each - 6) / (4 * each));
}

TEST_F(SideControllerTest, TheLastUnitToDieIsStillListedWhenItsDeathIsAnnounced) {
    auto& side = MakeSide<PlayerController>("Player");
    SeatPlayer(side, 1);
    Unit& last = *side.Units()[0];
    // One entry is added per announcement, so {1} shows both that the death was announced once and
    // that the list still held one unit then.
    std::vector<size_t> listedAtDeath;
    bool foundAtDeath = false;
    side.OnUnitDie += [&](Unit& unit) {
        listedAtDeath.push_back(side.Units().size());
        // The emptiness test comes first, so a list that was already cleared yields false instead
        // of a read past its end.
        foundAtDeath = !side.Units().empty() && side.Units()[0] == &unit;
    };
    // -1 cannot be a share, so it tells an event that never came from the 0 expected below.
    float shareAnnounced = -1;
    side.OnUnitDamage += [&] { shareAnnounced = side.PercentTotalHealth(); };

    Hit(last, 999);
    EXPECT_EQ(listedAtDeath, std::vector<size_t>{1});
    EXPECT_TRUE(foundAtDeath);
    EXPECT_TRUE(side.Units().empty());
    EXPECT_EQ(shareAnnounced, 0) << "the killing blow recomputes the share without the dead";
    EXPECT_EQ(side.GetPower(), 0);
    Hit(last, 5);
    EXPECT_EQ(listedAtDeath.size(), 1u) << "a dead unit dies once";
}

TEST_F(SideControllerTest, ItsOwnTurnTakesTheCastleAndUnitsOutOfTheWayOfItsArrows) {
    auto& side = MakeSide<PlayerController>("Player");
    SeatPlayer(side, 4);
    Castle& castle = *side.Castle();
    ASSERT_FALSE(castle.Modules().empty());
    // Looks at every transform under a module and not just its root, because a layer belongs to a
    // single object and one child left on the castle layer could still stop an arrow. The units
    // leave the way differently, by having their colliders switched off.
    auto expectTurn = [&](bool turn, const char* when) {
        int layer = turn ? Bowsiege::IGNORE_RAYCAST_LAYER : CASTLE_LAYER;
        for (const Ref<CastleModule>& module : castle.Modules())
            for (Transform* t : module->Owner().GetComponentsInChildren<Transform>())
                EXPECT_EQ(t->Owner().Layer(), layer) << when << ": " << t->Owner().Name();
        for (const Ref<Unit>& unit : side.Units())
            EXPECT_EQ(unit->Owner().GetComponent<Collider>()->Enabled(), !turn) << when;
    };
    expectTurn(false, "set up");
    side.SetEnabled(true);
    expectTurn(true, "enabled");
    side.SetEnabled(false);
    expectTurn(false, "disabled");
}

TEST_F(SideControllerTest, PowerIsHealthAndArrowDamageOfTheLivingAndGearRaisesIt) {
    auto& side = MakeSide<PlayerController>("Player");
    SeatPlayer(side, 3, {-20, 4, 0});
    float expected = 0;
    for (const Ref<Unit>& u : side.Units()) expected += u->Health() + u->GetArrowDamage();
    EXPECT_FLOAT_EQ(side.GetPower(), expected);
    EXPECT_GT(expected, 0);

    const float damage = side.Units()[0]->GetArrowDamage();
    side.SetUnitsGearLevel(5);
    EXPECT_EQ(side.UnitsLevel(), 5);
    EXPECT_GT(side.Units()[0]->GetArrowDamage(), damage) << "the stats took the gear level";

    // The point lies 10 above the castle's position: the side was seated at (-20, 4, 0), and 4 +
    // 10 is 14.
    EXPECT_EQ(side.CastlePoint(), Vector3(-20, 14, 0));
}

TEST_F(SideControllerTest, AnUpgradedCastleReplacesTheOldOneAndTheUnitsMoveOntoItsSeats) {
    auto& side = MakeSide<PlayerController>("Player");
    SeatPlayer(side, 3);
    Castle* old = side.Castle();
    Castle& bigger = RaiseCastle(side, "player", 1, {-30, 0, 0});
    EXPECT_NE(&bigger, old);
    // The old castle is counted after a frame has run, so that its removal has gone through.
    Frames(1);
    EXPECT_EQ(world.FindObjectsOfType<Castle>().size(), 1u) << "the old castle is gone";

    // Raising a castle and moving the units are separate steps. The units go second, once the new
    // castle stands at its final position, since they are placed at the seats' world positions.
    side.PlaceUnitsOnCastle();
    for (size_t i = 0; i < side.Units().size(); ++i) {
        const Unit& unit = *side.Units()[i];
        EXPECT_NEAR(glm::distance(unit.GetTransform().Position(), bigger.SpawnPoints()[i].position),
                    0, 1e-4f);
        EXPECT_EQ(unit.StartPos(), bigger.SpawnPoints()[i].position)
            << "the seat watch starts from the new seat";
    }
}

TEST_F(SideControllerTest, ACollectionsIndexWrapsAndAnEmptyOneLeavesTheSideWithoutACastle) {
    auto& side = MakeSide<AIController>("Enemy");
    const CastleCollection& gold = *castles.FindCollection("Gold");
    // CastlesCount() is one past the last index and wraps round to template 0. Only the start of
    // the name is compared, which leaves room for a suffix on the spawned copy.
    side.SpawnCastle(gold, gold.CastlesCount());
    ASSERT_NE(side.Castle(), nullptr);
    EXPECT_TRUE(side.Castle()->Owner().Name().starts_with(gold.GetCastlePrefab(0)->Owner().Name()));

    auto& empty = world.AddAsset<CastleCollection>("Empty");
    LogCapture log;
    // The side still has its Gold castle at this point. The failed spawn leaves it with none
    // instead of keeping the old one, so CreateUnits then has no seats to fill.
    side.SpawnCastle(empty, 0);
    EXPECT_EQ(side.Castle(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Empty\" has no castle templates"), 1u);
    side.CreateUnits(1, 0, 5, -UNIT_ANGLE, 0);
    EXPECT_TRUE(side.Units().empty());
    EXPECT_EQ(side.PercentTotalHealth(), 0) << "no unit, no health to share; not 0/0";
}
