/*
 * Runs an overlap query into a reused buffer, repeating it with twice the room until at least one
 * slot stays free. Sphere and Box differ only in the query they hand to Fill, and the grown size
 * is kept for later calls.
 */
#include "gameplay/destruction/OverlapBuffer.h"

#include "engine/physics/Physics.h"

namespace Bowsiege {

template <class Query>
std::span<engine::Collider*> OverlapBuffer::Fill(Query query) {
    for (;;) {
        size_t count = size_t(query(std::span<engine::Collider*>(colliders_)));
        // A full buffer may hide further hits, so exactly 64 hits in 64 slots also lead to a retry
        // with 128.
        if (count < colliders_.size())
            return std::span<engine::Collider*>(colliders_.data(), count);
        colliders_.resize(colliders_.size() * 2);  // full: there may be more
    }
}

std::span<engine::Collider*> OverlapBuffer::Sphere(const engine::Vector3& center, float radius,
                                                   int layerMask) {
    return Fill([&](std::span<engine::Collider*> out) {
        return engine::Physics::OverlapSphereNonAlloc(center, radius, out, layerMask);
    });
}

std::span<engine::Collider*> OverlapBuffer::Box(const engine::Vector3& center,
                                                const engine::Vector3& halfExtents, int layerMask) {
    return Fill([&](std::span<engine::Collider*> out) {
        return engine::Physics::OverlapBoxNonAlloc(center, halfExtents, out,
                                                   engine::math::Identity(), layerMask);
    });
}

}  // namespace Bowsiege
