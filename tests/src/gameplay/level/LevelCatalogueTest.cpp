/*
 * Checks what level packs answer about pack index, level type, feature and level name, on small
 * catalogues built in memory without content files. Types, levels and packs are assets of a
 * headless world joined by pointers: a level points at its type, a pack at its levels and the
 * collection at its packs. The level name takes another path: it comes from the enemy castle of
 * the battle level found in the world, so those tests add, deactivate or destroy scene objects
 * between questions.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "gameplay/level/IBattleLevel.h"
#include "gameplay/level/LevelCollection.h"
#include "support/HeadlessWorld.h"

using namespace Bowsiege;

namespace {

// A battle level that only knows its enemy castle.
class CastleOnlyLevel final : public engine::Cloneable<CastleOnlyLevel, engine::Behaviour>,
                              public IBattleLevel {
public:
    // Empty until a test sets it, which gives the case of a level without a castle.
    engine::Ref<engine::SceneObject> enemyCastle;
    void UpdateFlags() override {}
    float EnemyPercentTotalHealth() const override { return 1; }
    const engine::SceneObject* EnemyCastleObject() const override { return enemyCastle.Get(); }
};

// A catalogue made by hand in the world's assets: packs of Default levels ending with a Boss.
class HandMadeCatalogue : public testing_support::HeadlessWorld {
protected:
    // These initialisers can call MakeType because it uses only the world of the base class, which
    // is built before them.
    LevelType& defaultType = MakeType("Default", LevelFeature::Default, "default");
    LevelType& goldType = MakeType("Gold", LevelFeature::Gold, "gold");
    LevelType& bossType = MakeType("Boss", LevelFeature::Boss, "boss");
    LevelCollection& collection = world.AddAsset<LevelCollection>();

    LevelType& MakeType(const char* name, LevelFeature feature, const char* analytics) {
        auto& type = world.AddAsset<LevelType>(name);
        type.feature = feature;
        type.Analytics = analytics;
        return type;
    }
    // Makes a new level for each entry, in the given order, so one type can appear several times.
    // The pack goes to the end of the collection, so pack indices follow the order of the calls.
    LevelPack& AddPack(const std::string& name, const std::vector<const LevelType*>& types) {
        auto& pack = world.AddAsset<LevelPack>(name);
        for (const LevelType* type : types) {
            auto& level = world.AddAsset<LevelExample>();
            level.Type = type;
            pack.Levels.push_back(&level);
        }
        collection.LevelPacks.push_back(&pack);
        return pack;
    }
    CastleOnlyLevel& MakeLevelWithCastle(const std::string& castleName) {
        auto& level = Make("Level").AddComponent<CastleOnlyLevel>();
        level.enemyCastle = engine::Ref<engine::SceneObject>(&Make(castleName));
        return level;
    }
};

}  // namespace

TEST_F(HandMadeCatalogue, PackIndicesPastTheEndStartTheCatalogueOver) {
    // A braced list is evaluated from left to right, so "first" is added first and gets index 0.
    const LevelPack* packs[] = {&AddPack("first", {&bossType}), &AddPack("second", {&bossType}),
                                &AddPack("third", {&bossType})};
    ASSERT_EQ(collection.PacksCount(), 3);
    struct Case {
        int index, expected;
    };
    // With three packs, index 7 leaves 1 and index 11 leaves 2. Index -1 must give the last pack,
    // where the % operator alone would give -1.
    const Case cases[] = {{0, 0}, {2, 2}, {3, 0}, {2 * 3 + 1, 1}, {3 * 3 + 2, 2}, {-1, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(&collection.GetLevelPack(c.index), packs[c.expected]) << "index " << c.index;
        // The cast turns the expected pointer into the interface type, so both sides compare the
        // same base address.
        EXPECT_EQ(&collection.GetPack(c.index),
                  static_cast<const Vantrel::ILevelPack*>(packs[c.expected]))
            << "index " << c.index;
    }
}

TEST_F(HandMadeCatalogue, ACatalogueWithoutPacksHandsOutNone) {
    // There is no count to wrap the index by, so the call throws.
    EXPECT_THROW(collection.GetPack(0), std::logic_error);
}

TEST_F(HandMadeCatalogue, TypeAndFeatureAreThoseOfTheLevelsType) {
    LevelPack& pack = AddPack("hills", {&defaultType, &goldType, &bossType});
    EXPECT_EQ(pack.LevelsCount(), 3);
    EXPECT_EQ(pack.GetLevelType(1), "gold");
    EXPECT_EQ(pack.GetLevelFeature(1), "Gold");
    EXPECT_EQ(pack.GetLevelType(2), "boss");
    EXPECT_EQ(pack.GetLevelFeature(2), "Boss");
    EXPECT_EQ(pack.GetLevelFeature(0), "Default");
    // Level indices do not wrap as pack indices do: 3 is one past the last of three levels and
    // throws.
    EXPECT_THROW(pack.GetLevelType(3), std::out_of_range);
}

TEST_F(HandMadeCatalogue, LevelNameIsTheEnemyCastlesWhicheverLevelIsAsked) {
    LevelPack& pack = AddPack("hills", {&defaultType, &bossType});
    // Instantiating a template adds "(Clone)" to the name, the suffix that the level name must
    // lose again.
    engine::SceneObject& tower = world.CreateTemplate("Tower_Enemy");
    auto& level = Make("Level").AddComponent<CastleOnlyLevel>();
    level.enemyCastle = engine::Ref<engine::SceneObject>(&world.Instantiate(tower));
    ASSERT_EQ(level.enemyCastle->Name(), "Tower_Enemy(Clone)");
    // The index plays no part in the name, so even 7 and -3 are answered for a pack of two levels.
    for (int index : {0, 1, 7, -3}) EXPECT_EQ(pack.GetLevelName(index), "tower") << index;

    world.DestroyImmediate(*level.enemyCastle);
    EXPECT_EQ(pack.GetLevelName(0), "") << "a castle that is gone has no name";
}

TEST(LevelPackCastleName, LosesCaseThenCopySuffixesThenEnemyMarks) {
    struct Case {
        const char* object;
        const char* expected;
    };
    // "Fort_En(Clone)emy" becomes "fort_en(clone)emy", then "fort_enemy", then "fort"; removing
    // the enemy mark first would miss it. "enemyKeep" keeps its word because no underscore stands
    // before it.
    const Case cases[] = {
        {"Keep_Enemy", "keep"},  // not made from a template
        {"Tower_Enemy(Clone)(Clone)", "tower"},
        {"GoldTreasury(Clone)", "goldtreasury"},
        {"Boss_ENEMY_Fort(Clone)", "boss_fort"},
        {"Fort_En(Clone)emy", "fort"},  // the copy suffix goes first
        {"enemyKeep", "enemykeep"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelPack::CastleNameForAnalytics(c.object), c.expected) << c.object;
}

TEST_F(HandMadeCatalogue, LevelNameIsEmptyWithoutABattleLevelOrItsCastle) {
    LevelPack& pack = AddPack("hills", {&bossType});
    EXPECT_EQ(pack.GetLevelName(0), "");
    Make("Level").AddComponent<CastleOnlyLevel>();
    EXPECT_EQ(pack.GetLevelName(0), "");
}

TEST_F(HandMadeCatalogue, TheBattleLevelIsFoundOnAnInactiveObjectToo) {
    LevelPack& pack = AddPack("hills", {&bossType});
    CastleOnlyLevel& level = MakeLevelWithCastle("Keep_Enemy(Clone)");
    // A search limited to active objects would find no level here and give an empty name.
    level.Owner().SetActive(false);
    EXPECT_EQ(pack.GetLevelName(0), "keep");
}
