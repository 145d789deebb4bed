#include "autoplay/AimSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Bowsiege {

using engine::Vector3;

namespace {

// A path that neither passes through the aim point nor comes down on the castle
// scores behind every one that does.
constexpr float MISS_PENALTY = 1000;
// Passing this near the aim point goes through the bowman there, wherever it lands.
constexpr float THROUGH_AIM = 0.5f;
// Per degree away from the preferred arc: enough to choose among equal landings,
// too little to trade away a closer one.
constexpr float ANGLE_WEIGHT = 0.01f;
// A release at 5 % of full power or less shoots nothing.
constexpr float LEAST_POWER_FRACTION = 0.06f;

bool InsideInXY(const engine::Bounds& box, const Vector3& p) {
    Vector3 lo = box.Min(), hi = box.Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

float DistanceInXY(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

std::optional<float> AimSearch::SpeedThrough(const Vector3& from, const Vector3& to, float angle) {
    float a = angle * engine::math::DEG2RAD;
    float dx = to.x - from.x, dy = to.y - from.y;
    float c = std::cos(a);
    // y(dx) = dx tan a - g dx² / (2 v² cos² a), solved for v.
    float rise = dx * std::tan(a) - dy;
    if (dx <= 0 || c <= 0 || rise <= 0)
        return std::nullopt;
    float speed = std::sqrt(ProjectilePath::GRAVITY * dx * dx / (2 * c * c * rise));
    if (!std::isfinite(speed))
        return std::nullopt;
    return speed;
}

ProjectilePath AimSearch::PathOf(const Aim& aim, const AimProblem& problem) {
    return ProjectilePath(aim.angle, aim.power, problem.shootPosition, problem.heightDiff);
}

PathLanding AimSearch::Trace(const ProjectilePath& path, const engine::Bounds& castle,
                             const Vector3& aimPoint, float step, float maxTime) {
    const float ground = castle.Min().y;
    Vector3 previous = path.Evaluate(0);
    float closest = DistanceInXY(previous, aimPoint);
    for (float t = step; t <= maxTime; t += step) {
        Vector3 p = path.Evaluate(t);
        closest = std::min(closest, DistanceInXY(p, aimPoint));
        if (InsideInXY(castle, p))
            return {p, true, closest};
        // Below the castle's foot on the way down: the ground took it. On the way
        // up from a lower start it is still climbing over the field.
        if (p.y < ground && p.y < previous.y)
            return {p, false, closest};
        previous = p;
    }
    return {previous, false, closest};
}

std::optional<Aim> AimSearch::Find(const AimProblem& problem, const AimLimits& limits) {
    const float lowest = std::max(LOWEST_ANGLE, limits.minAngle);
    const float highest = std::min(HIGHEST_ANGLE, limits.maxAngle);
    const float leastPower = LEAST_POWER_FRACTION * limits.maxPower;
    std::optional<Aim> best;
    float bestScore = std::numeric_limits<float>::infinity();
    for (float angle = lowest; angle <= highest; angle += ANGLE_STEP) {
        float speed = SpeedThrough(problem.shootPosition, problem.aimPoint, angle)
                          .value_or(limits.maxPower);
        Aim aim{angle, std::clamp(speed, leastPower, limits.maxPower)};
        PathLanding landing = Trace(PathOf(aim, problem), problem.castle, problem.aimPoint);
        bool hits = landing.onCastle || landing.closestToAim <= THROUGH_AIM;
        float score = landing.closestToAim + (hits ? 0 : MISS_PENALTY) +
                      ANGLE_WEIGHT * std::abs(angle - PREFERRED_ANGLE);
        if (score < bestScore) {
            bestScore = score;
            best = aim;
        }
    }
    return best;
}

}  // namespace Bowsiege
