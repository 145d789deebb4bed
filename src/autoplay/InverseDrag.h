#pragma once

#include <vector>

#include "autoplay/AimSearch.h"
#include "engine/core/Math.h"

namespace Bowsiege {

// The drag rules of the player's side: a drag of half the screen width is full
// power, and the drag's direction sets the elevation (straight down 90°,
// sideways 0°, upwards below 0°).
struct DragRules {
    // Drag length in pixels that gives full power.
    float maxPowerDistance = 270;
    AimLimits limits;
    // Half the width, rounded down, as the player's side measures it.
    static DragRules ForScreenWidth(int pixels, const AimLimits& limits = {}) {
        return {float(pixels / 2), limits};
    }
};

// One finger's drag, in screen pixels (origin bottom-left, y up).
struct DragStroke {
    engine::Vector2 begin{0};
    engine::Vector2 end{0};
};

// Turns a chosen shot back into the drag that gives it: the stroke's length is
// the power's share of the full-power distance, and it pulls back (towards −x,
// away from the enemy) and down by the elevation.
class InverseDrag {
public:
    // The stroke from `begin` whose drag rules give `aim` back. The caller keeps
    // `begin` far enough from the screen's edges for a full-power stroke.
    static DragStroke For(const Aim& aim, const DragRules& rules, engine::Vector2 begin);
    // Where the finger is at each of `events` drag events along the stroke, as a
    // finger moves: quick at first, slowing into the end. The last is the end.
    static std::vector<engine::Vector2> Positions(const DragStroke& stroke, int events);
};

}  // namespace Bowsiege
