#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
namespace physics_detail {
class PhysicsImpl;
}

// Whether a query reports trigger colliders (see Collider::IsTrigger); queries
// are the only way to find a trigger, as triggers raise no notifications.
enum class QueryTriggerInteraction { Ignore, Collide };

inline constexpr int ALL_LAYERS = ~0;
inline constexpr int IGNORE_RAYCAST_LAYER = 2;
// Every layer but the one ray casts skip.
inline constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);
inline constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, or null
    // The rigid body's transform when the collider belongs to one, else the collider's.
    Transform* GetTransform() const;
};

// One box of Physics::OverlapBoxes.
struct OverlapBoxQuery {
    Vector3 center{0};
    Vector3 halfExtents{0};
    Quaternion orientation = math::Identity();
};

// What Physics::OverlapBoxes found: one list of colliders per query box.
class OverlapLists {
public:
    size_t Count() const { return ends_.size(); }
    std::span<Collider* const> operator[](size_t box) const {
        size_t begin = box == 0 ? 0 : ends_[box - 1];
        return {colliders_.data() + begin, ends_[box] - begin};
    }
    // For each collider of the box's list, its place in the colliders asked about (the
    // first, where one is listed twice): what a caller keeps by place it reads without a lookup.
    std::span<const uint32_t> Listed(size_t box) const {
        size_t begin = box == 0 ? 0 : ends_[box - 1];
        return {listed_.data() + begin, ends_[box] - begin};
    }

private:
    friend class physics_detail::PhysicsImpl;
    std::vector<Collider*> colliders_;
    std::vector<uint32_t> listed_;
    std::vector<size_t> ends_;
};

// Queries and settings of the current world's physics (see PhysicsWorld).
// Buffers hold raw pointers valid until the colliders are destroyed.
class Physics {
public:
    // Rays longer than this (an unlimited ray included) are cut here.
    static constexpr float MAX_RAY_DISTANCE = 10000;

    // The nearest hit along the ray; direction need not be normalised.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The nearest hits, nearest first, as many as fit; the rest are dropped. Returns the count.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                               std::span<RaycastHit> results, float maxDistance = INFINITE_DISTANCE,
                               int layerMask = DEFAULT_RAYCAST_LAYERS,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Colliders whose shapes overlap the sphere, each once, in the order they were created
    // (by instance id), as many as fit: the later ones are dropped. Returns the count.
    static int OverlapSphereNonAlloc(
        const Vector3& center, float radius, std::span<Collider*> results,
        int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static int OverlapBoxNonAlloc(
        const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
        const Quaternion& orientation = math::Identity(), int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents,
        const Quaternion& orientation = math::Identity(), int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // For each box, what OverlapBox would report for it of the colliders in `among`, in the
    // same order. Many boxes asking about many colliders near each other (a wall's pieces
    // looking for their neighbours) share one search structure instead of a world query each.
    static OverlapLists OverlapBoxes(
        std::span<const OverlapBoxQuery> boxes, std::span<Collider* const> among,
        int layerMask = ALL_LAYERS,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    // The layer collision matrix; every pair collides until told otherwise.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Moves every collider to where its transform is now; the physics step does it anyway.
    static void SyncTransforms();
};

}  // namespace engine
