#pragma once

#include "gameplay/building/MeshSurface.h"

namespace Bowsiege {

// The side of an upright cylinder standing on the element's origin: x runs
// once round it from +x towards +z, y from the base to the top.
class CylinderSurface final : public engine::Cloneable<CylinderSurface, MeshSurface> {
public:
    float radius = 0;
    float height = 0;

    // (circumference, height).
    engine::Vector2 Area() const override;
    engine::Vector3 GetPointOnSurface(float x, float y) const override;
    engine::Vector3 GetNormal(float x, float y) const override;
};

}  // namespace Bowsiege
