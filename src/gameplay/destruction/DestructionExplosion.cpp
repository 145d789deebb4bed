/*
 * Collects the colliders within a sphere around the object and works through the rigid bodies they
 * are attached to. A destructible body first receives the blast itself, then its rigid body gets
 * the push. The list of handled bodies outlives the call, so a body found again through another
 * collider, or by a later explosion, is skipped along with its push.
 */
#include "gameplay/destruction/DestructionExplosion.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Bowsiege {

void DestructionExplosion::Awake() {
    if (explodeOnAwake)
        Explode();
}

bool DestructionExplosion::Handled(const DestructionBody& body) const {
    return std::any_of(forceApplied.begin(), forceApplied.end(),
                       [&](const engine::Ref<DestructionBody>& b) { return b == &body; });
}

void DestructionExplosion::Explode() {
    const engine::Vector3 position = GetTransform().Position();
    for (engine::Collider* collider : engine::Physics::OverlapSphere(position, radius, mask)) {
        engine::Rigidbody* rb = collider->AttachedRigidbody();
        if (!rb)
            continue;
        if (auto* body = rb->Owner().GetComponent<DestructionBody>()) {
            if (Handled(*body))
                continue;
            body->ApplyExplosion(position, radius, force, damage);
            forceApplied.emplace_back(body);
        }
        rb->AddExplosionForce(force, position, radius, 0, engine::ForceMode::Force);
    }
}

}  // namespace Bowsiege
