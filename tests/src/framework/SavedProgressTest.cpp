/*
 * Checks that player and ability values are kept under fixed preference keys with the right kind
 * and default, and that Balance turns the stored upgrade levels into prices. Tables pair keys with
 * a read and a write through the owning class, and loops run the same checks on each row. The
 * values go to whichever store is installed, so the fixture's empty store makes each test a first
 * run. The price tests set levels through PlayerInfo and then ask Balance, which multiplies the
 * base by a factor raised to the level, truncates, moves to a multiple of 5 and stops at a highest
 * price.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "FrameworkFixture.h"
#include "framework/Balance.h"
#include "framework/PlayerInfo.h"

using namespace Vantrel;
using framework_tests::FrameworkTest;
using framework_tests::TempFolder;

namespace {

class SavedProgress : public FrameworkTest {};

// One stored property: its key, and a read and write through the class that owns it.
struct IntKey {
    const char* key;
    int defaultValue;
    std::function<int()> read;
    std::function<void(int)> write;
};
// Has no default of its own, because all the float properties start at 0.
struct FloatKey {
    const char* key;
    std::function<float()> read;
    std::function<void(float)> write;
};

// The tables below are built before any test runs, but their lambdas reach the singletons only
// when called, by which time SetUp has installed the store.
PlayerInfo& P() {
    return PlayerInfo::Instance();
}

// The keys are spelled exactly as they are stored. Changing a spelling in the owning class would
// make existing saves read as defaults, and these rows would then fail.
const IntKey INT_KEYS[] = {
    {"G_PlayerMoney", 0, [] { return P().Money(); }, [](int v) { P().SetMoney(v); }},
    {"G_StartMoneyGiven", 0, [] { return P().StartMoneyGiven(); },
     [](int v) { P().SetStartMoneyGiven(v); }},
    {"G_CastleLevel", 0, [] { return P().CastleLevel(); }, [](int v) { P().SetCastleLevel(v); }},
    {"G_GearLevel", 0, [] { return P().GearLevel(); }, [](int v) { P().SetGearLevel(v); }},
    {"G_ArmyLevel", 0, [] { return P().ArmyLevel(); }, [](int v) { P().SetArmyLevel(v); }},
    {"G_CurrentCountAdsUpgrade", 0, [] { return P().CurrentCountAdsUpgrade(); },
     [](int v) { P().SetCurrentCountAdsUpgrade(v); }},
    {"G_PlayerLevelUps", 0, [] { return P().PlayerLevelUps(); },
     [](int v) { P().SetPlayerLevelUps(v); }},
    {"G_WinsUnilDifficultyUps", 0, [] { return P().WinsUnilDifficultyUps(); },
     [](int v) { P().SetWinsUnilDifficultyUps(v); }},
    {"G_IsNeedToSendEventOnStart", 0, [] { return P().IsNeedToSendEventOnStart(); },
     [](int v) { P().SetIsNeedToSendEventOnStart(v); }},
    {"G_LastGameWin", 0, [] { return P().LastGameWin(); }, [](int v) { P().SetLastGameWin(v); }},
    {"G_RateUsShowCount", 0, [] { return P().RateUsShowCount(); },
     [](int v) { P().SetRateUsShowCount(v); }},
    {"G_RateUsUsed", 0, [] { return P().RateUsUsed(); }, [](int v) { P().SetRateUsUsed(v); }},
    {"G_BombsAbility", 3, [] { return AbilitiesInfo::Instance().BombCount(); },
     [](int v) { AbilitiesInfo::Instance().SetBombCount(v); }},
};

const FloatKey FLOAT_KEYS[] = {
    {"G_CachedPlayerPower", [] { return P().CachedPlayerPower(); },
     [](float v) { P().SetCachedPlayerPower(v); }},
    {"G_SavedProgress", [] { return P().SavedProgress(); },
     [](float v) { P().SetSavedProgress(v); }},
    {"G_SavedLevelTime", [] { return P().SavedLevelTime(); },
     [](float v) { P().SetSavedLevelTime(v); }},
    {"G_SavedGameTime", [] { return P().SavedGameTime(); },
     [](float v) { P().SetSavedGameTime(v); }},
};

}  // namespace

TEST_F(SavedProgress, AFreshInstallReadsEveryDefault) {
    for (const IntKey& k : INT_KEYS) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.read(), k.defaultValue);
    }
    for (const FloatKey& k : FLOAT_KEYS) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.read(), 0.0f);
    }
    EXPECT_EQ(P().NextRateUsShowTime(), "");
    EXPECT_EQ(AbilitiesInfo::Instance().BombCount(), 3);  // not 0
}

TEST_F(SavedProgress, EveryPropertyWritesItsOwnKeyWithItsKind) {
    // Starts above every default in the table, so a write that went nowhere cannot pass by
    // matching a default.
    int value = 11;
    for (const IntKey& k : INT_KEYS) {
        SCOPED_TRACE(k.key);
        k.write(value);
        // Reading the store directly shows which key was used; a getter and setter sharing a wrong
        // key would still agree with each other.
        EXPECT_EQ(store.GetInt(k.key, -1), value);
        EXPECT_EQ(k.read(), value);
        ++value;
    }
    // 0.25 and the whole steps added to it are exact in binary, so the floats can be compared for
    // equality.
    float f = 0.25f;
    for (const FloatKey& k : FLOAT_KEYS) {
        SCOPED_TRACE(k.key);
        k.write(f);
        EXPECT_EQ(store.GetFloat(k.key, -1), f);
        EXPECT_EQ(store.GetInt(k.key, -1), -1);  // a float, not an int
        EXPECT_EQ(k.read(), f);
        f += 1;
    }
    P().SetNextRateUsShowTime("12/24/2026 09:30");
    EXPECT_EQ(store.GetString("G_NextRateUsShowTime", "?"), "12/24/2026 09:30");
}

TEST_F(SavedProgress, WritesStayInMemoryUntilAFlush) {
    // Declared first so that it is destroyed last, after the stores that use the file inside it.
    TempFolder folder;
    auto file = folder.Path() / "prefs.db";
    engine::PreferencesStore onDisk(file);
    engine::Preferences::Install(&onDisk);
    P().SetMoney(500);
    P().SetCastleLevel(2);
    // A second store opened on the same file sees only what has reached the disk, so before the
    // flush the key is still missing.
    EXPECT_EQ(engine::PreferencesStore(file).GetInt("G_PlayerMoney", -1), -1);
    EXPECT_TRUE(PlayerInfo::Flush());
    engine::PreferencesStore reopened(file);
    EXPECT_EQ(reopened.GetInt("G_PlayerMoney", -1), 500);
    EXPECT_EQ(reopened.GetInt("G_CastleLevel", -1), 2);
    // Puts the fixture's store back before onDisk is destroyed at the end of the test.
    engine::Preferences::Install(&store);
}

// ---- prices ----------------------------------------------------------------------

TEST(Rounding, MovesToTheNearestMultipleOfFive) {
    // A whole number is never halfway between two multiples of 5, so there is no tie to settle: 2
    // goes down to 0 and 3 goes up to 5. The last pair shows that -2 moves up to 0.
    const std::pair<int, int> cases[] = {{204, 205}, {253, 255}, {177, 175}, {175, 175}, {0, 0},
                                         {1, 0},     {2, 0},     {3, 5},     {4, 5},     {-2, 0}};
    for (auto [n, rounded] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Balance::Rounding(n), rounded);
    }
}

TEST_F(SavedProgress, CastleAndGearPricesGrowWithTheirStoredLevels) {
    Balance& balance = Make("balance").AddComponent<Balance>();
    // Adding the component is enough to make it the one that Instance returns.
    EXPECT_EQ(Balance::Instance(), &balance);
    // Level 0 gives the base price unchanged. At castle level 2, 1.17² × 175 is about 239.6, cut
    // to 239 and moved to 240; at gear level 3, 1.3³ × 150 is about 329.6, cut to 329 and moved to
    // 330.
    const int castle[] = {175, 205, 240, 280};
    const int gear[] = {150, 195, 255, 330};
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        P().SetCastleLevel(level);
        P().SetGearLevel(level);
        EXPECT_EQ(balance.CastlePrice(175), castle[level]);
        EXPECT_EQ(balance.MultipliedGear(150), gear[level]);
    }
}

// Far levels, worked out by hand in single precision: 1.17^L and 1.3^L each
// rounded to a float, times the base price as floats, truncated, then moved to
// a multiple of 5. Computing in double, or multiplying the factor up one level
// at a time, costs other coins from about gear level 50 on (74689385 or
// 74689255 there). Past castle level 103 and gear level 62 the price would not
// fit an int: it stays at the dearest there is.
struct FarPrice {
    int level;
    int castle, gear;  // 0: the dearest price
};
// Floats of this size lie 128 apart, so the next one up is 2^31 itself, which no longer fits an
// int.
constexpr int DEAREST = 2147483520;  // the largest float below 2^31, a multiple of 5

TEST_F(SavedProgress, PricesFollowTheFormulaFarUpTheLevels) {
    Balance& balance = Make("balance").AddComponent<Balance>();
    // The cap starts where one more step leaves the int range: 1740115710 × 1.3 is about 2.26
    // billion, so gear level 63 is capped, and 1845780990 × 1.17 is about 2.16 billion, so castle
    // level 104 is. At level 1000000 the power itself is infinite as a float. C++ does not define
    // the conversion of such a value to int, so the limit has to apply while the price is still a
    // float.
    const FarPrice table[] = {
        {1, 205, 195},
        {2, 240, 255},
        {5, 385, 555},
        {10, 840, 2065},
        {20, 4045, 28505},
        {30, 19435, 393000},
        {50, 449085, 74689250},
        {60, 2158680, 1029654270},
        {62, 2955020, 1740115710},
        {63, 3457375, 0},
        {100, 1152451330, 0},
        {103, 1845780990, 0},
        {104, 0, 0},
        {1000000, 0, 0},
    };
    for (const FarPrice& row : table) {
        SCOPED_TRACE(row.level);
        P().SetCastleLevel(row.level);
        P().SetGearLevel(row.level);
        // A 0 in the table cannot be mistaken for a real price, because none of these levels costs
        // less than 195.
        EXPECT_EQ(balance.CastlePrice(175), row.castle ? row.castle : DEAREST);
        EXPECT_EQ(balance.MultipliedGear(150), row.gear ? row.gear : DEAREST);
    }
}

TEST_F(SavedProgress, PricesNeverFallAsTheLevelsClimb) {
    // An overflow would wrap to a negative or a small price somewhere on the way.
    Balance& balance = Make("balance").AddComponent<Balance>();
    int castle = 0, gear = 0;
    // Level 2000 lies far beyond the levels where the powers leave the float range, about 338 for
    // 1.3 and 565 for 1.17, so the climb passes through ordinary prices, the cap and infinity.
    for (int level = 0; level <= 2000; ++level) {
        SCOPED_TRACE(level);
        P().SetCastleLevel(level);
        P().SetGearLevel(level);
        int nextCastle = balance.CastlePrice(175), nextGear = balance.MultipliedGear(150);
        // Equal neighbours are allowed because the price stays flat once it reaches the cap.
        // ASSERT stops at the first bad level instead of reporting every later one.
        ASSERT_GE(nextCastle, castle);
        ASSERT_GE(nextGear, gear);
        ASSERT_EQ(nextCastle % 5, 0);
        ASSERT_EQ(nextGear % 5, 0);
        castle = nextCastle;
        gear = nextGear;
    }
    // Guards against a price that never falls only because it got stuck at a low value.
    EXPECT_GT(castle, 2'000'000'000);
    EXPECT_GT(gear, 2'000'000'000);
}

TEST_F(SavedProgress, APriceJustBelowAWholeCoinIsTruncatedBeforeRounding) {
    // 1.17 × 175 = 204.75 in single precision: 204, which rounds to 205.
    EXPECT_EQ(Balance::Price(175, 1.17f, 1), 205);
    // 1.3² × 150 = 253.5: 253, which rounds to 255.
    EXPECT_EQ(Balance::Price(150, 1.3f, 2), 255);
}

TEST_F(SavedProgress, FarUpgradedLevelsCostTheMostThereIsInsteadOfOverflowing) {
    Balance& balance = Make("balance").AddComponent<Balance>();
    // 1.17^400 is still a finite float, near 10^27, but far too large for an int, so this reaches
    // the cap without passing through infinity.
    P().SetCastleLevel(400);
    int price = balance.CastlePrice(175);
    EXPECT_GT(price, 2000000000);
    EXPECT_EQ(price % 5, 0);
}
