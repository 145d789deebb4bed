/*
 * Scales the coordinates by the rectangle's size at z = 0: on a 4 by 3 wall, (0.5, 1) gives (2, 3,
 * 0).
 */
#include "gameplay/building/WallSurface.h"

namespace Bowsiege {

engine::Vector2 WallSurface::Area() const {
    return {bounds.width, bounds.height};
}

engine::Vector3 WallSurface::GetPointOnSurface(float x, float y) const {
    return {bounds.width * x, bounds.height * y, 0};
}

engine::Vector3 WallSurface::GetNormal(float, float) const {
    return engine::math::FORWARD;
}

}  // namespace Bowsiege
