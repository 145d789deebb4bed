#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "gameplay/battle/ProjectilePath.h"

namespace Bowsiege {

// What the player's side can set on a shot: the drag's range of angles and its full power.
struct AimLimits {
    float minAngle = -20;  // degrees
    float maxAngle = 90;   // degrees
    float maxPower = 20;   // launch speed at full drag, units per second
};

// One shot a person might choose: elevation in degrees and launch speed.
struct Aim {
    float angle = 0;
    float power = 0;
};

// A shot at the enemy castle from where the player's volley starts.
struct AimProblem {
    engine::Vector3 shootPosition{0};
    float heightDiff = 0;          // as the side's paths carry it
    engine::Bounds castle;         // the enemy castle's box
    engine::Vector3 aimPoint{0};   // where the path should come down, e.g. among the bowmen
};

// Where a path first meets the castle's box (in x and y; paths fly at one depth)
// or drops below the castle's foot, whichever comes first.
struct PathLanding {
    engine::Vector3 point{0};
    bool onCastle = false;
    // How near the path came to the aim point on the way (in x and y).
    float closestToAim = 0;
};

// The built-in player's aim: over a range of elevations, the launch speed that
// carries the path through the aim point (at most full power), traced against
// the castle; of the shots that pass through the aim point or come down on the
// castle, the one that passes nearest the aim point wins, ties going to the
// elevation closest to a comfortable arc.
class AimSearch {
public:
    // Elevation a person tends towards when several shots land equally well.
    static constexpr float PREFERRED_ANGLE = 40;
    static constexpr float ANGLE_STEP = 0.5f;
    // The shallowest and steepest arcs tried: flatter ones skim the ground,
    // steeper ones take long to come down.
    static constexpr float LOWEST_ANGLE = 5;
    static constexpr float HIGHEST_ANGLE = 75;

    // The best shot within the limits; empty only when no elevation in range can be tried.
    static std::optional<Aim> Find(const AimProblem& problem, const AimLimits& limits);
    // The path a shot flies, as the player's side builds it.
    static ProjectilePath PathOf(const Aim& aim, const AimProblem& problem);
    // Where the path comes down, sampled every `step` seconds for at most `maxTime`.
    static PathLanding Trace(const ProjectilePath& path, const engine::Bounds& castle,
                             const engine::Vector3& aimPoint, float step = 0.01f,
                             float maxTime = 30);
    // The speed that carries a shot at `angle` from `from` through `to`; empty when no speed does.
    static std::optional<float> SpeedThrough(const engine::Vector3& from,
                                             const engine::Vector3& to, float angle);
};

}  // namespace Bowsiege
