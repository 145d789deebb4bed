/*
 * Converts a shot into a pull from a given start point, then spreads that pull over eased finger
 * positions.
 */
#include "autoplay/InverseDrag.h"

#include <algorithm>
#include <cmath>

namespace Bowsiege {

using engine::Vector2;

DragStroke InverseDrag::For(const Aim& aim, const DragRules& rules, Vector2 begin) {
    const AimLimits& limits = rules.limits;
    // Without a positive full power the stroke has zero length instead of dividing by zero.
    float fraction = limits.maxPower > 0 ? std::clamp(aim.power / limits.maxPower, 0.0f, 1.0f) : 0;
    // Power 10 of 20 over 270 pixels gives 135.
    float length = fraction * rules.maxPowerDistance;
    float a = std::clamp(aim.angle, limits.minAngle, limits.maxAngle) * engine::math::DEG2RAD;
    // The rules read the angle as asin(−direction.y).
    Vector2 pull(-std::cos(a), -std::sin(a));
    return {begin, begin + pull * length};
}

std::vector<Vector2> InverseDrag::Positions(const DragStroke& stroke, int events) {
    std::vector<Vector2> positions;
    events = std::max(events, 1);
    for (int i = 1; i <= events; ++i) {
        float t = float(i) / float(events);
        // Four events cover 0.4375, 0.75, 0.9375 and 1 of the stroke.
        float eased = 1 - (1 - t) * (1 - t);
        positions.push_back(i == events ? stroke.end
                                        : stroke.begin + (stroke.end - stroke.begin) * eased);
    }
    return positions;
}

}  // namespace Bowsiege
