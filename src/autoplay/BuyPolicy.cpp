/*
 * Chooses the next upgrade by pricing each one for the current levels, dropping those the menu
 * refuses or the money cannot cover, and keeping the cheapest. Prices start from fixed bases and
 * grow with level. Nothing here spends coins or raises a level, so the state must be refreshed
 * after a purchase before asking again.
 */
#include "autoplay/BuyPolicy.h"

namespace Bowsiege {

const char* UpgradeName(Upgrade upgrade) {
    switch (upgrade) {
        case Upgrade::Castle: return "Castle";
        case Upgrade::Gear: return "Gear";
        case Upgrade::Army: return "Army";
    }
    return "";
}

UpgradePrices UpgradePrices::From(const Vantrel::Balance& balance) {
    UpgradePrices prices;
    prices.castlePriceMultiplier = balance.castlePriceMultiplier;
    prices.gearMultiplier = balance.gearMultiplier;
    return prices;
}

int UpgradePrices::Castle(int castleLevel) const {
    return Vantrel::Balance::Price(castlePrice, castlePriceMultiplier, castleLevel);
}

int UpgradePrices::Gear(int gearLevel) const {
    return Vantrel::Balance::Price(gearPrice, gearMultiplier, gearLevel);
}

// Integer division makes the price step every fifth level: level 12 gives 50 + 5 * 2 = 60.
int UpgradePrices::Army(int armyLevel) const { return armyPrice + 5 * (armyLevel / 5); }

int BuyPolicy::Price(Upgrade upgrade, const UpgradeState& state, const UpgradePrices& prices) {
    switch (upgrade) {
        case Upgrade::Castle: return prices.Castle(state.castleLevel);
        case Upgrade::Gear: return prices.Gear(state.gearLevel);
        case Upgrade::Army: return prices.Army(state.armyLevel);
    }
    return 0;
}

bool BuyPolicy::Allowed(Upgrade upgrade, const UpgradeState& state) {
    switch (upgrade) {
        // Levels count from zero, so with 3 castles level 1 may still upgrade and level 2 may not.
        case Upgrade::Castle: return state.castleLevel + 1 < state.castlesCount;
        case Upgrade::Gear: return true;
        case Upgrade::Army: return state.units < state.spawnPoints;
    }
    return false;
}

std::optional<Upgrade> BuyPolicy::Next(const UpgradeState& state, const UpgradePrices& prices) {
    std::optional<Upgrade> cheapest;
    int cheapestPrice = 0;
    for (Upgrade u : {Upgrade::Castle, Upgrade::Gear, Upgrade::Army}) {
        int price = Price(u, state, prices);
        if (!Allowed(u, state) || price > state.money)
            continue;
        // The strict comparison leaves a tie with the earlier upgrade.
        if (!cheapest || price < cheapestPrice) {
            cheapest = u;
            cheapestPrice = price;
        }
    }
    return cheapest;
}

}  // namespace Bowsiege
