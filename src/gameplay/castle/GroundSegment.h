#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bounds.h"

namespace Bowsiege {

// A piece of the ground strip, on a segment template: flat, rising or falling.
class GroundSegment final : public engine::Cloneable<GroundSegment, engine::Component> {
public:
    // The piece's box relative to its own position: the strip advances by its
    // width and rises or falls by half its height.
    engine::Bounds bounds;
    // Whether a castle may stand on it.
    bool canCastleBePlaced = false;

    const engine::Bounds& Bounds() const { return bounds; }
    bool CanCastleBePlaced() const { return canCastleBePlaced; }
    // `bounds` moved to where the segment stands.
    engine::Bounds WorldBounds() const {
        engine::Bounds world = bounds;
        world.center += GetTransform().Position();
        return world;
    }
};

}  // namespace Bowsiege
