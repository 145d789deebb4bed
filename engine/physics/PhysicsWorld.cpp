/*
 * Forwards the public physics calls to PhysicsImpl, after turning their arguments into Bullet
 * shapes, poses and a QueryFilter. The static Physics functions go through the current World's
 * PhysicsWorld, so they act on whichever world is current at the call. Queries come in two kinds:
 * the NonAlloc ones fill the caller's buffer and return a count, while the others return a list
 * that grows as needed. Bad sizes and layers are mostly handled here, before the implementation
 * sees them. At the end, hits and collisions are resolved to the scene object they belong to.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine {

using physics_detail::FitMargin;
using physics_detail::FromBt;
using physics_detail::QueryFilter;
using physics_detail::ToBt;

namespace {
// Only Collide lets triggers through; any other value leaves them out.
QueryFilter Filter(int mask, QueryTriggerInteraction triggers) {
    return QueryFilter{mask, triggers == QueryTriggerInteraction::Collide};
}

}  // namespace

PhysicsWorld::PhysicsWorld(World&) : impl_(std::make_unique<physics_detail::PhysicsImpl>()) {}
// Defined here, where PhysicsImpl is a complete type, as unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
    return World::Current().System<PhysicsWorld>();
}

void PhysicsWorld::PhysicsStep(float dt) {
    // A step of zero or less does nothing, not even the transform sync.
    impl_->Step(dt);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return impl_->Raycast(origin, direction, hit, maxDistance, Filter(layerMask, triggers));
}

int PhysicsWorld::RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance, int layerMask,
                                  QueryTriggerInteraction triggers) {
    // The results come nearest first, so a full buffer loses the farthest hits.
    return impl_->RaycastAll(origin, direction, results, maxDistance, Filter(layerMask, triggers));
}

int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                        std::span<Collider*> results, int layerMask,
                                        QueryTriggerInteraction triggers) {
    // The negated comparison refuses NaN as well as negative radii. Zero is allowed and becomes a
    // tiny sphere of radius 1e-6, in effect a point test.
    if (results.empty() || !(radius >= 0))
        return 0;
    btSphereShape sphere(std::max(radius, 1e-6f));
    return impl_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)),
                          Filter(layerMask, triggers), results, nullptr);
}

int PhysicsWorld::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                     std::span<Collider*> results, const Quaternion& orientation,
                                     int layerMask, QueryTriggerInteraction triggers) {
    if (results.empty())
        return 0;
    // Negative extents count by their size and flat sides get a little thickness: (-2, 0, 1)
    // becomes (2, 1e-6, 1).
    Vector3 half = glm::max(glm::abs(halfExtents), Vector3(1e-6f));
    btBoxShape box(ToBt(half));
    FitMargin(box, half);
    // The orientation need not have unit length; glm turns a zero quaternion into the identity.
    return impl_->Overlap(box, btTransform(ToBt(glm::normalize(orientation)), ToBt(center)),
                          Filter(layerMask, triggers), results, nullptr);
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->Dynamics().getGravity());
}
void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->Dynamics().setGravity(ToBt(gravity));
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // A layer is one bit of a 32-bit mask, hence 0 to 31. Anything else is logged and changes
    // nothing.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("IgnoreLayerCollision: layers must be in 0..31, got " + std::to_string(layer1) +
                   " and " + std::to_string(layer2));
        return;
    }
    // The implementation stores which layers collide, the opposite of ignoring, so the flag is
    // turned round here and again in the getter.
    impl_->SetLayersCollide(layer1, layer2, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    return !impl_->LayersCollide(layer1, layer2);
}

void PhysicsWorld::SyncTransforms() {
    // Step does the same before it simulates; calling this brings scene moves into Bullet without
    // waiting for the next step.
    impl_->SyncTransforms();
}
int PhysicsWorld::BodyCount() const {
    return impl_->BodyCount();
}
int PhysicsWorld::StaticCount() const {
    return impl_->StaticCount();
}

// ---- static shorthands ---------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, &hit, maxDistance, layerMask,
                                           triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // The null hit skips filling in the details and leaves just the yes or no.
    return PhysicsWorld::Current().Raycast(origin, direction, nullptr, maxDistance, layerMask,
                                           triggers);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                             std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().RaycastNonAlloc(origin, direction, results, maxDistance,
                                                   layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                   std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().OverlapSphereNonAlloc(center, radius, results, layerMask,
                                                         triggers);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<Collider*> results, const Quaternion& orientation,
                                int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().OverlapBoxNonAlloc(center, halfExtents, results, orientation,
                                                      layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    // Goes to the implementation directly, because the NonAlloc form needs a buffer of known size.
    // The empty span is not used when a list is given. A negative or NaN radius returns an empty
    // list.
    std::vector<Collider*> all;
    if (!(radius >= 0))
        return all;
    btSphereShape sphere(std::max(radius, 1e-6f));
    PhysicsWorld::Current().Impl().Overlap(sphere,
                                           btTransform(btQuaternion::getIdentity(), ToBt(center)),
                                           Filter(layerMask, triggers), {}, &all);
    return all;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> all;
    Vector3 half = glm::max(glm::abs(halfExtents), Vector3(1e-6f));
    btBoxShape box(ToBt(half));
    FitMargin(box, half);
    // The box is prepared as in OverlapBoxNonAlloc, so both find the same colliders; here none are
    // dropped for lack of room.
    PhysicsWorld::Current().Impl().Overlap(
        box, btTransform(ToBt(glm::normalize(orientation)), ToBt(center)),
        Filter(layerMask, triggers), {}, &all);
    return all;
}

OverlapLists Physics::OverlapBoxes(std::span<const OverlapBoxQuery> boxes,
                                  std::span<Collider* const> among, int layerMask,
                                  QueryTriggerInteraction triggers) {
    OverlapLists lists;
    // The filter applies to the listed colliders too: being in `among` does not let one past the
    // mask or the trigger setting.
    PhysicsWorld::Current().Impl().OverlapBoxes(boxes, among, Filter(layerMask, triggers), lists);
    return lists;
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::Current().Gravity();
}
void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::Current().SetGravity(gravity);
}
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}
void Physics::SyncTransforms() {
    PhysicsWorld::Current().SyncTransforms();
}

// The body comes first: when a hit collider belongs to a body on another object, such as a parent,
// the body's transform is returned. Null when nothing was hit.
Transform* RaycastHit::GetTransform() const {
    if (rigidbody)
        return &rigidbody->GetTransform();
    return collider ? &collider->GetTransform() : nullptr;
}

// Same preference as RaycastHit::GetTransform, but through handles that are looked up at each
// call. The result is null when neither gives an object, so callers must check it.
SceneObject* Collision::GameObject() const {
    if (Rigidbody* rb = rigidbody.Get())
        return &rb->Owner();
    Collider* c = collider.Get();
    return c ? &c->Owner() : nullptr;
}

}  // namespace engine
