#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace Bowsiege {

// Overlap queries that report every collider found: the buffer grows until the
// answer fits, so a crowded wall never loses a neighbour. The span lasts until the
// next query on the same buffer.
class OverlapBuffer {
public:
    std::span<engine::Collider*> Sphere(const engine::Vector3& center, float radius, int layerMask);
    // Axis-aligned.
    std::span<engine::Collider*> Box(const engine::Vector3& center,
                                     const engine::Vector3& halfExtents, int layerMask);

private:
    template <class Query>
    std::span<engine::Collider*> Fill(Query query);

    std::vector<engine::Collider*> colliders_ = std::vector<engine::Collider*>(64);
};

}  // namespace Bowsiege
