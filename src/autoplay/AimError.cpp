/*
 * Shifts the intended angle by degrees but scales the intended power, each by its own capped
 * normal draw, then clamps both to the limits.
 */
#include "autoplay/AimError.h"

#include <algorithm>
#include <cmath>

#include "gameplay/battle/RandomExtensions.h"

namespace Bowsiege {

namespace {

// Box-Muller takes the logarithm of its first draw: from (0, 1] it is always finite.
struct OpenAtZero {
    engine::SubtractiveRandom& random;
    double NextDouble() { return 1.0 - random.NextDouble(); }
};

}  // namespace

AimError::AimError(int32_t seed, Spread spread) : random_(seed), spread_(spread) {}

float AimError::Deviation() {
    OpenAtZero draw{random_};
    return std::clamp(float(RandomExtensions::NextGaussian(draw, 0, 1)), -LIMIT, LIMIT);
}

Aim AimError::Apply(const Aim& intended, const AimLimits& limits) {
    // The angle draws before the power; swapping them changes the shots a seed gives.
    float angle = intended.angle + Deviation() * spread_.angle;
    // With the default spread a power of 20 reaches at most 21.2 before the clamp.
    float power = intended.power * (1 + Deviation() * spread_.power);
    return {std::clamp(angle, limits.minAngle, limits.maxAngle),
            std::clamp(power, 0.0f, limits.maxPower)};
}

}  // namespace Bowsiege
