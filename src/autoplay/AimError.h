#pragma once

#include <cstdint>

#include "autoplay/AimSearch.h"
#include "engine/core/Random.h"

namespace Bowsiege {

// The built-in player's unsteady hand: each shot's angle and power miss the
// intended ones by normally distributed amounts. It draws from a generator of
// its own, so that the game's random numbers do not depend on how it aims.
class AimError {
public:
    struct Spread {
        // A person aims with the dotted preview in view: small misses, mostly in
        // power, which the range feels twice over.
        float angle = 1.5f;   // standard deviation, degrees
        float power = 0.02f;  // standard deviation, as a fraction of the intended power
    };
    // No miss is ever larger than this many standard deviations.
    static constexpr float LIMIT = 3;

    explicit AimError(int32_t seed) : AimError(seed, Spread{}) {}
    AimError(int32_t seed, Spread spread);

    // The intended shot as the hand delivers it, kept within the limits.
    Aim Apply(const Aim& intended, const AimLimits& limits);

private:
    // One standard normal value, cut off at ±LIMIT.
    float Deviation();

    engine::SubtractiveRandom random_;
    Spread spread_;
};

}  // namespace Bowsiege
