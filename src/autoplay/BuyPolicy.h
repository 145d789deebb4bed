#pragma once

#include <optional>

#include "framework/Balance.h"

namespace Bowsiege {

// The upgrades of the menu, in the menu's order; their names are the texts it stores.
enum class Upgrade { Castle, Gear, Army };

const char* UpgradeName(Upgrade upgrade);

// What the menu charges: its base prices, grown by the balance's multipliers.
struct UpgradePrices {
    int castlePrice = 175;
    int gearPrice = 150;
    int armyPrice = 50;
    float castlePriceMultiplier = 0;
    float gearMultiplier = 0;

    // The menu's base prices with the balance's growth.
    static UpgradePrices From(const Vantrel::Balance& balance);
    int Castle(int castleLevel) const;
    int Gear(int gearLevel) const;
    // 50 for army levels 0 to 4, 55 for 5 to 9, …
    int Army(int armyLevel) const;
};

// The stored levels and what limits the castle and army upgrades.
struct UpgradeState {
    int money = 0;
    int castleLevel = 0;
    int gearLevel = 0;
    int armyLevel = 0;
    int castlesCount = 0;  // castles in the player's collection
    int units = 0;         // the player's units now
    int spawnPoints = 0;   // seats of the player's castle
};

// The built-in player's shopping: the cheapest upgrade it can afford, ties in
// the menu's order; the castle only below the collection's last castle and the
// army only while a seat is free, as the menu allows.
class BuyPolicy {
public:
    static int Price(Upgrade upgrade, const UpgradeState& state, const UpgradePrices& prices);
    // Whether the menu would sell it with enough coins.
    static bool Allowed(Upgrade upgrade, const UpgradeState& state);
    static std::optional<Upgrade> Next(const UpgradeState& state, const UpgradePrices& prices);
};

}  // namespace Bowsiege
