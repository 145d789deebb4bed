#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace Bowsiege {

// The battle's own generators, apart from the engine's shared one: one decides
// the misses of every volley, the other every list shuffle. Both are seeded
// from the clock when first used, unless Seed came first.
class BattleRandom {
public:
    static engine::SubtractiveRandom& Misses();
    static engine::SubtractiveRandom& Shuffles();
    // Restarts both from a known seed (tests, the command line's --seed).
    static void Seed(int32_t seed);
};

}  // namespace Bowsiege
