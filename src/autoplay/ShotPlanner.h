#pragma once

#include <cstdint>
#include <optional>

#include "autoplay/AimError.h"
#include "autoplay/AimSearch.h"
#include "engine/core/Random.h"

namespace Bowsiege {

class PlayerController;
class SideController;

// Chooses the built-in player's shot for a turn: one of the enemy's bowmen
// picked at random, the shot the aim search finds onto it over the enemy
// castle, then the hand's error.
class ShotPlanner {
public:
    // Above a bowman's feet: where a person aims at him.
    static constexpr float AIM_HEIGHT = 1;

    explicit ShotPlanner(int32_t seed);

    // Empty when the enemy has no castle or no bowman left to aim at.
    std::optional<Aim> Plan(const PlayerController& player, const SideController& enemy);

    static AimLimits LimitsOf(const PlayerController& player);

private:
    engine::SubtractiveRandom targets_;
    AimError hand_;
};

}  // namespace Bowsiege
