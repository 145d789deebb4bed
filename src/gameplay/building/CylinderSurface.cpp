/*
 * Turns x into an angle round the y axis, from which both the point and the level, outward normal
 * are taken, so they agree.
 */
#include "gameplay/building/CylinderSurface.h"

#include <cmath>
#include <numbers>

namespace Bowsiege {

namespace {

float AngleAt(float x) {
    return x * 2 * std::numbers::pi_v<float>;
}

}  // namespace

engine::Vector2 CylinderSurface::Area() const {
    return {2 * std::numbers::pi_v<float> * radius, height};
}

// At x = 0.25 the angle is 90 degrees and the point is (0, height * y, radius), up to rounding; x
// = 1 meets x = 0 again.
engine::Vector3 CylinderSurface::GetPointOnSurface(float x, float y) const {
    float a = AngleAt(x);
    return {std::cos(a) * radius, height * y, std::sin(a) * radius};
}

engine::Vector3 CylinderSurface::GetNormal(float x, float) const {
    float a = AngleAt(x);
    return {std::cos(a), 0, std::sin(a)};
}

}  // namespace Bowsiege
