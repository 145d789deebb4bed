#pragma once

#include <optional>

#include "autoplay/BuyPolicy.h"

namespace engine {
class Button;
}

namespace Bowsiege {

class Level;

// The player's eye on the upgrade menu: reads what the menu offers, lets the buy
// policy choose, and names the menu's coin button to press for it. The menu itself
// makes the purchase when the button is pressed.
class MenuShopper {
public:
    explicit MenuShopper(UpgradePrices prices) : prices_(prices) {}

    UpgradeState StateOf(const Level& level) const;
    // The shown menu's button for the policy's choice, when that is a coin purchase
    // the button takes now; null when the policy chooses nothing, or the button offers
    // the upgrade for a video instead.
    engine::Button* NextPurchase(const Level& level) const;

private:
    UpgradePrices prices_;
};

}  // namespace Bowsiege
