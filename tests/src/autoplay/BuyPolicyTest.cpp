/*
 * Checks how the built-in player spends its coins: what each upgrade costs at a level, which ones
 * the menu would sell, and which one is bought next. Everything works on plain values, an
 * UpgradeState and an UpgradePrices, without a running game. Next is tested through tables of
 * states, and Allowed at the edges of each limit.
 */
#include <gtest/gtest.h>

#include <optional>

#include "autoplay/BuyPolicy.h"

using namespace Bowsiege;

namespace {

UpgradePrices MenuPrices() { return UpgradePrices::From(Vantrel::Balance{}); }

}  // namespace

TEST(UpgradePrices, AreTheMenusPricesGrownByTheBalance) {
    UpgradePrices prices = MenuPrices();
    EXPECT_EQ(prices.Castle(0), 175);
    // One level multiplies 175 by 1.17; gear takes 150 × 1.3 × 1.3 at level 2. Fractions are
    // dropped before the price becomes a multiple of five.
    EXPECT_EQ(prices.Castle(1), 205);  // 204.75 → 204 → 205
    EXPECT_EQ(prices.Gear(0), 150);
    EXPECT_EQ(prices.Gear(2), 255);  // 253.5 → 253 → 255
    // The army price goes up by 5 at every fifth level, so both ends of each step are tried.
    for (int level : {0, 4}) EXPECT_EQ(prices.Army(level), 50) << level;
    for (int level : {5, 9}) EXPECT_EQ(prices.Army(level), 55) << level;
    for (int level : {10, 14}) EXPECT_EQ(prices.Army(level), 60) << level;

    Vantrel::Balance steeper;
    steeper.gearMultiplier = 2;
    // Doubling the multiplier gives 150 × 2 = 300, so the growth does come from the balance passed
    // in.
    EXPECT_EQ(UpgradePrices::From(steeper).Gear(1), 300);
}

TEST(BuyPolicy, TakesTheCheapestUpgradeItCanAffordWithinTheMenusLimits) {
    struct Case {
        const char* name;
        UpgradeState state;
        std::optional<Upgrade> expected;
    };
    // money, castle, gear, army levels, castles in the collection, units, seats
    const Case cases[] = {
        {"no coins", {0, 0, 0, 0, 5, 10, 12}, std::nullopt},
        {"the starting coins buy a bowman first", {500, 0, 0, 0, 5, 10, 12}, Upgrade::Army},
        {"one coin short of a bowman", {49, 0, 0, 0, 5, 10, 12}, std::nullopt},
        {"every seat taken: gear is cheaper than the castle", {500, 0, 0, 2, 5, 12, 12},
         Upgrade::Gear},
        {"every seat taken, only the castle affordable", {180, 0, 3, 2, 5, 12, 12},
         Upgrade::Castle},
        {"the last castle: gear even when the castle would be cheaper", {400, 4, 1, 0, 5, 12, 12},
         Upgrade::Gear},
        {"the last castle and a dear gear", {300, 4, 3, 2, 5, 12, 12}, std::nullopt},
        {"bowmen dearer at army level 5", {54, 0, 0, 5, 5, 15, 20}, std::nullopt},
        {"and just affordable", {55, 0, 0, 5, 5, 15, 20}, Upgrade::Army},
        {"the castle before dearer gear",
         {1000, 0, 4, 0, 5, 12, 12}, Upgrade::Castle},
    };
    // Gear at level 3 costs 330. With 180 coins and no free seat that leaves the castle at 175,
    // and with 300 coins and the last castle reached it leaves nothing.
    const UpgradePrices prices = MenuPrices();
    for (const Case& c : cases) {
        auto chosen = BuyPolicy::Next(c.state, prices);
        EXPECT_EQ(chosen, c.expected) << c.name;
        if (chosen) {
            EXPECT_LE(BuyPolicy::Price(*chosen, c.state, prices), c.state.money) << c.name;
        }
    }
}

TEST(BuyPolicy, EqualPricesGoInTheMenusOrder) {
    UpgradePrices prices = MenuPrices();
    prices.castlePrice = prices.gearPrice = prices.armyPrice = 100;
    // Coins equal to the price are enough, and all three upgrades are allowed, so only the order
    // decides.
    UpgradeState state{100, 0, 0, 0, 5, 10, 12};
    EXPECT_EQ(BuyPolicy::Next(state, prices), Upgrade::Castle);
    state.castleLevel = 4;
    EXPECT_EQ(BuyPolicy::Next(state, prices), Upgrade::Gear);
}

TEST(BuyPolicy, TheCastleIsSoldBelowTheLastCastleAndTheArmyWhileASeatIsFree) {
    EXPECT_TRUE(BuyPolicy::Allowed(Upgrade::Castle, {0, 3, 0, 0, 5, 0, 0}));
    EXPECT_FALSE(BuyPolicy::Allowed(Upgrade::Castle, {0, 4, 0, 0, 5, 0, 0}));
    // With no castles in the collection even level 0 has no next one to sell.
    EXPECT_FALSE(BuyPolicy::Allowed(Upgrade::Castle, {0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(BuyPolicy::Allowed(Upgrade::Army, {0, 0, 0, 0, 5, 11, 12}));
    EXPECT_FALSE(BuyPolicy::Allowed(Upgrade::Army, {0, 0, 0, 0, 5, 12, 12}));
    // Gear has no upper limit and depends on neither castles nor seats.
    EXPECT_TRUE(BuyPolicy::Allowed(Upgrade::Gear, {0, 0, 99, 0, 0, 0, 0}));
    EXPECT_STREQ(UpgradeName(Upgrade::Castle), "Castle");
    EXPECT_STREQ(UpgradeName(Upgrade::Gear), "Gear");
    EXPECT_STREQ(UpgradeName(Upgrade::Army), "Army");
}
