#include "gameplay/battle/BattleRandom.h"

#include <chrono>
#include <optional>

namespace Bowsiege {

namespace {

std::optional<engine::SubtractiveRandom> misses;
std::optional<engine::SubtractiveRandom> shuffles;

int32_t ClockSeed() {
    return int32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The two must not run in step, also when seeded from the same clock tick.
int32_t ShuffleSeed(int32_t seed) { return int32_t(uint32_t(seed) ^ 0x5bd1e995u); }

}  // namespace

engine::SubtractiveRandom& BattleRandom::Misses() {
    if (!misses)
        misses.emplace(ClockSeed());
    return *misses;
}

engine::SubtractiveRandom& BattleRandom::Shuffles() {
    if (!shuffles)
        shuffles.emplace(ShuffleSeed(ClockSeed()));
    return *shuffles;
}

void BattleRandom::Seed(int32_t seed) {
    misses.emplace(seed);
    shuffles.emplace(ShuffleSeed(seed));
}

}  // namespace Bowsiege
