#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Bowsiege {

// Where bricks go: maps surface coordinates x, y (each in [0, 1]) into the
// element's local space.
class MeshSurface : public engine::Component {
public:
    // The surface's extent in length units, along x and along y.
    virtual engine::Vector2 Area() const = 0;
    virtual engine::Vector3 GetPointOnSurface(float x, float y) const = 0;
    // Unit length, pointing out of the surface.
    virtual engine::Vector3 GetNormal(float x, float y) const = 0;
};

}  // namespace Bowsiege
