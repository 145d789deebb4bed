#pragma once

#include <cstdint>
#include <optional>

#include "autoplay/AimError.h"
#include "autoplay/AimSearch.h"
#include "engine/core/Random.h"
#include "engine/physics/Bounds.h"

namespace Bowsiege {

class PlayerController;
class SideController;

// Chooses the built-in player's shot for a turn: one of the enemy's bowmen
// picked at random (the top of the castle when none is left), the shot the
// aim search finds onto it over the enemy castle, then the hand's error.
class ShotPlanner {
public:
    // Above a bowman's feet: where a person aims at him.
    static constexpr float AIM_HEIGHT = 1;

    explicit ShotPlanner(int32_t seed);

    // Empty only when the player's side allows no elevation the search tries.
    std::optional<Aim> Plan(const PlayerController& player, const SideController& enemy);

    static AimLimits LimitsOf(const PlayerController& player);
    // The side's castle box, or a castle-sized box under its castle point before it is measured.
    static engine::Bounds CastleBoundsOf(const SideController& side);

private:
    engine::Vector3 AimPoint(const SideController& enemy, const engine::Bounds& castle);

    engine::SubtractiveRandom targets_;
    AimError hand_;
};

}  // namespace Bowsiege
