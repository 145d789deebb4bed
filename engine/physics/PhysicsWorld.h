#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace physics_detail {
class PhysicsImpl;
}

// The world's rigid-body simulation over Bullet (World::System<PhysicsWorld>()).
// Each fixed step it picks up changed bodies and moved transforms, steps once
// by the fixed step, writes moving bodies back to their transforms, then
// reports the collisions that began.
class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    static PhysicsWorld& Current();

    void PhysicsStep(float dt) override;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                 float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    int RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                        std::span<RaycastHit> results, float maxDistance, int layerMask,
                        QueryTriggerInteraction triggers);
    int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                              int layerMask, QueryTriggerInteraction triggers);
    int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                           std::span<Collider*> results, const Quaternion& orientation,
                           int layerMask, QueryTriggerInteraction triggers);

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void SyncTransforms();

    // Bodies and static colliders in the simulation (after the last sync).
    int BodyCount() const;
    int StaticCount() const;

    physics_detail::PhysicsImpl& Impl() { return *impl_; }
    const physics_detail::PhysicsImpl& Impl() const { return *impl_; }

private:
    std::unique_ptr<physics_detail::PhysicsImpl> impl_;
};

}  // namespace engine
