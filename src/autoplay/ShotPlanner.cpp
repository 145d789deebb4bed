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

engine::Bounds ShotPlanner::CastleBoundsOf(const SideController& side) {
    const Castle* castle = side.Castle();
    if (castle && castle->CastleBounds().extents != Vector3(0))
        return castle->CastleBounds();
    // Not measured yet: a castle's height of box below the side's castle point.
    Vector3 point = side.CastlePoint();
    return engine::Bounds(point - engine::math::UP * (SideController::CASTLE_POINT_HEIGHT / 2),
                          Vector3(SideController::CASTLE_POINT_HEIGHT));
}

Vector3 ShotPlanner::AimPoint(const SideController& enemy, const engine::Bounds& castle) {
    std::vector<const Unit*> living;
    for (const engine::Ref<Unit>& unit : enemy.Units())
        if (const Unit* u = unit.Get(); u && u->Health() > 0)
            living.push_back(u);
    if (living.empty())
        return castle.center + engine::math::UP * castle.extents.y;
    const Unit& target = *living[size_t(targets_.Next(int32_t(living.size())))];
    return target.GetTransform().Position() + engine::math::UP * AIM_HEIGHT;
}

std::optional<Aim> ShotPlanner::Plan(const PlayerController& player, const SideController& enemy) {
    AimProblem problem;
    problem.shootPosition = player.ShootPosition();
    problem.heightDiff = player.HeightDiff();
    problem.castle = CastleBoundsOf(enemy);
    problem.aimPoint = AimPoint(enemy, problem.castle);
    AimLimits limits = LimitsOf(player);
    std::optional<Aim> aim = AimSearch::Find(problem, limits);
    if (!aim)
        return std::nullopt;
    return hand_.Apply(*aim, limits);
}

}  // namespace Bowsiege
