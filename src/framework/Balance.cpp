#include "framework/Balance.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/PlayerInfo.h"

namespace Vantrel {

int Balance::Rounding(int n) {
    // In 64 bits so that the largest prices do not overflow on the way.
    int64_t r = (int64_t(n) + 2) / 5 * 5;
    if (r > std::numeric_limits<int>::max())
        r -= 5;
    return int(r);
}

int Balance::Price(int basePrice, float multiplier, int level) {
    // Single precision, as the prices have always been computed: 1.17 × 175 is 204.75 → 204 → 205.
    float factor = float(std::pow(double(multiplier), double(level)));
    float price = factor * float(basePrice);
    // Very high levels would overflow an int; they cost the most we can show.
    constexpr float LIMIT = 2147483520.0f;  // the largest float below 2^31
    if (!(price < LIMIT))
        return std::isnan(price) ? 0 : Rounding(int(LIMIT));
    if (price <= -LIMIT)
        return Rounding(-int(LIMIT));
    return Rounding(int(price));
}

int Balance::CastlePrice(int catlePrice) const {
    return Price(catlePrice, castlePriceMultiplier, PlayerInfo::Instance().CastleLevel());
}

int Balance::MultipliedGear(int gearPrice) const {
    return Price(gearPrice, gearMultiplier, PlayerInfo::Instance().GearLevel());
}

}  // namespace Vantrel
