/*
 * Applies the shipped bombs ability to player sides of two or five units and checks who ends up
 * armed. Two views are compared: the units whose special arrow is the bomb, and the list the
 * ability keeps of those it armed. They agree right after a use but part at the end of a turn,
 * when the list is emptied and the bombs stay with their units.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/SceneObject.h"
#include "gameplay/side/BombsAbility.h"
#include "gameplay/side/PlayerController.h"
#include "gameplay/targets/ArrowExplosion.h"
#include "src/gameplay/side/SideScene.h"

using namespace side_testing;

namespace {

class BombsAbilityTest : public SideWorld {
protected:
    BombsAbility* found = abilities.FindBombs("bombs");
    // A reference cannot be null, so a blank ability fills in when the lookup fails. That lets the
    // fixture finish construction, and SetUp then stops the test with a message.
    BombsAbility& bombs = found ? *found : world.AddAsset<BombsAbility>();
    Arrow* bombArrow = battle.FindArrow("bomb");

    void SetUp() override {
        SideWorld::SetUp();
        ASSERT_NE(found, nullptr) << "content/abilities.json has \"bombs\"";
    }

    PlayerController& Side(int units) {
        auto& side = MakeSide<PlayerController>("Player");
        SeatPlayer(side, units);
        EXPECT_EQ(side.Units().size(), size_t(units));
        return side;
    }
    std::vector<Unit*> Armed(const SideController& side) const {
        std::vector<Unit*> armed;
        for (const Ref<Unit>& unit : side.Units())
            if (unit->SpecialArrow() == bombArrow)
                armed.push_back(unit.Get());
        return armed;
    }
    // The set drops duplicates, so a size below that of AppliedUnits() would reveal a unit listed
    // twice.
    std::set<const Unit*> Applied() const {
        std::set<const Unit*> applied;
        for (const Ref<Unit>& unit : bombs.AppliedUnits()) applied.insert(unit.Get());
        return applied;
    }
};

}  // namespace

TEST_F(BombsAbilityTest, TheShippedAbilityArmsThreeUnitsWithTheBombArrow) {
    EXPECT_EQ(bombs.unitsCount, 3);
    EXPECT_EQ(bombs.bombArrow.Get(), bombArrow);
    ASSERT_NE(bombArrow, nullptr);
    EXPECT_NE(bombArrow->Owner().GetComponent<ArrowExplosion>(), nullptr);
}

TEST_F(BombsAbilityTest, ASmallSideIsArmedWholeAndArmedUnitsAreNotArmedAgain) {
    PlayerController& side = Side(2);
    bombs.Apply(side);
    EXPECT_EQ(Armed(side).size(), 2u);
    EXPECT_EQ(bombs.AppliedUnits().size(), 2u);
    bombs.Apply(side);
    EXPECT_EQ(bombs.AppliedUnits().size(), 2u) << "every unit is armed already";
}

TEST_F(BombsAbilityTest, TwoUsesOnFiveUnitsArmThreeThenTheOtherTwo) {
    PlayerController& side = Side(5);
    bombs.Apply(side);
    std::set<const Unit*> first = Applied();
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(Armed(side).size(), 3u);
    for (Unit* unit : Armed(side)) EXPECT_TRUE(first.count(unit));

    // Two of the five are still unarmed, so this use adds 2 instead of 3 and the list grows from 3
    // to 5.
    bombs.Apply(side);
    EXPECT_EQ(bombs.AppliedUnits().size(), 5u);
    EXPECT_EQ(Applied().size(), 5u) << "no unit twice";
    EXPECT_EQ(Armed(side).size(), 5u);
}

TEST_F(BombsAbilityTest, WhichThreeIsLeftToChanceAndRemoveMakesEveryUnitEligibleAgain) {
    PlayerController& side = Side(5);
    std::set<std::set<const Unit*>> choices;
    // Five units allow ten different trios. If each is equally likely, ten uses all pick the same
    // one with a chance of one in 10^9.
    for (int i = 0; i < 10; ++i) {
        bombs.Apply(side);
        EXPECT_EQ(bombs.AppliedUnits().size(), 3u) << "use " << i;
        choices.insert(Applied());
        bombs.Remove(side);
        EXPECT_TRUE(bombs.AppliedUnits().empty());
    }
    EXPECT_GT(choices.size(), 1u);
}

TEST_F(BombsAbilityTest, TheBowsShowTheBombsAndTheTurnsEndForgetsTheArmedUnits) {
    PlayerController& side = Side(5);
    side.bombAbility = &bombs;
    side.SetEnabled(true);
    bombs.Apply(side);
    // Enabling the side put arrows on the bows before the ability ran, so they are renewed here
    // before the bombs are counted.
    side.ArrowChange();
    int bombsShown = 0;
    for (const Ref<Unit>& unit : side.Units())
        if (unit->AimArrow() && unit->AimArrow()->Owner().GetComponent<ArrowExplosion>())
            ++bombsShown;
    EXPECT_EQ(bombsShown, 3);

    side.SetEnabled(false);
    EXPECT_TRUE(bombs.AppliedUnits().empty());
    EXPECT_EQ(Armed(side).size(), 3u) << "an armed unit keeps its bomb until it looses";
}
