#include "autoplay/ShotPlanner.h"

#include <vector>

#include "gameplay/side/PlayerController.h"
#include "gameplay/side/SideController.h"

namespace Bowsiege {

using engine::Vector3;

// The hand draws from a generator apart from the choice of bowman, so the
// two stay independent of each other's number of draws.
ShotPlanner::ShotPlanner(int32_t seed) : targets_(seed), hand_(seed ^ 0x5bd1e995) {}

AimLimits ShotPlanner::LimitsOf(const PlayerController& player) {
    return {player.minAngle, player.maxAngle, player.maxPower};
}

std::optional<Aim> ShotPlanner::Plan(const PlayerController& player, const SideController& enemy) {
    const Castle* castle = enemy.Castle();
    std::vector<const Unit*> living;
    for (const engine::Ref<Unit>& unit : enemy.Units())
        if (const Unit* u = unit.Get(); u && u->Health() > 0)
            living.push_back(u);
    if (!castle || living.empty())
        return std::nullopt;
    const Unit& target = *living[size_t(targets_.Next(int32_t(living.size())))];

    AimProblem problem;
    problem.shootPosition = player.ShootPosition();
    problem.heightDiff = player.HeightDiff();
    problem.castle = castle->CastleBounds();
    problem.aimPoint = target.GetTransform().Position() + engine::math::UP * AIM_HEIGHT;
    AimLimits limits = LimitsOf(player);
    std::optional<Aim> aim = AimSearch::Find(problem, limits);
    if (!aim)
        return std::nullopt;
    return hand_.Apply(*aim, limits);
}

}  // namespace Bowsiege
