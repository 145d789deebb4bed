#pragma once

#include <optional>

#include "autoplay/BuyPolicy.h"

namespace Bowsiege {

class Level;

// Stands in for the upgrade menu's coin buttons: reads what the menu would
// offer, lets the buy policy choose, and buys as a press would: the coins go,
// the stored level and the level-ups count rise, the level rebuilds the
// castle, army or gear, the kind is stored and the purchase reported.
class MenuShopper {
public:
    // Coins the menu grants once, at its first refresh ever.
    static constexpr int START_MONEY = 500;

    explicit MenuShopper(UpgradePrices prices) : prices_(prices) {}

    // The menu's one-time starting coins, as its first refresh grants them.
    static void GrantStartMoney();
    UpgradeState StateOf(const Level& level) const;
    // Buys the policy's choice; empty when it chooses nothing.
    std::optional<Upgrade> BuyNext(Level& level);

private:
    UpgradePrices prices_;
};

}  // namespace Bowsiege
