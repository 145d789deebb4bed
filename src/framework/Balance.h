#pragma once

#include "framework/Singleton.h"

namespace Vantrel {

// Turns upgrade levels into coin prices; placed in the battle scene.
class Balance final : public engine::Cloneable<Balance, SingletonMono<Balance>> {
public:
    // Growth of the castle price per castle level.
    float castlePriceMultiplier = 1.17f;
    // Growth of the gear price per gear level.
    float gearMultiplier = 1.3f;

    // The price of the next castle upgrade at the stored castle level.
    int CastlePrice(int catlePrice) const;
    // The price of the next gear upgrade at the stored gear level.
    int MultipliedGear(int gearPrice) const;
    // To a multiple of 5: remainders 1 and 2 go down, 3 and 4 up.
    static int Rounding(int n);
    // basePrice × multiplier^level, truncated, then rounded to a multiple of 5.
    static int Price(int basePrice, float multiplier, int level);
};

}  // namespace Vantrel
