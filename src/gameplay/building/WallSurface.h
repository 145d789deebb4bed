#pragma once

#include "engine/render/Rect.h"
#include "gameplay/building/MeshSurface.h"

namespace Bowsiege {

// A flat wall in the element's xy plane facing +z, from the element's origin
// rightwards and upwards; the rectangle's position is not used.
class WallSurface final : public engine::Cloneable<WallSurface, MeshSurface> {
public:
    engine::Rect bounds;

    engine::Vector2 Area() const override;
    engine::Vector3 GetPointOnSurface(float x, float y) const override;
    engine::Vector3 GetNormal(float x, float y) const override;
};

}  // namespace Bowsiege
