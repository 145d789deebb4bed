#pragma once

// Inside the physics layer only: the Bullet world and the records that tie
// scene objects to Bullet objects. Game code includes the component headers.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Bullet's boxes keep their collision margin inside the half extents; small
// boxes need a smaller margin to stay exact.
inline void FitMargin(btBoxShape& box, const Vector3& halfExtents) {
    float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    if (smallest < 2 * box.getMargin())
        box.setMargin(std::max(smallest * 0.5f, 1e-5f));
}

// Marks on Bullet shapes (user index) so that filters know what the user pointer is.
inline constexpr int TAG_COLLIDER = 0x5b1d0001;
inline constexpr int TAG_QUERY = 0x5b1d0002;
// Mark on our Bullet objects (user index) that are one trigger collider; others keep 0.
inline constexpr int OBJECT_TRIGGER = 0x5b1d0003;

// Which colliders a query accepts.
struct QueryFilter {
    int mask = ALL_LAYERS;
    bool triggers = false;
    bool Accept(const Collider* c) const {
        return c && ((unsigned(mask) >> unsigned(c->Owner().Layer())) & 1u) &&
               (triggers || !c->IsTrigger());
    }
};

// One Bullet collision object: a Rigidbody with its colliders, or one static collider.
struct Actor {
    uint32_t id = 0;
    size_t slot = 0;
    Rigidbody* rigidbody = nullptr;
    Collider* staticCollider = nullptr;
    Transform* transform = nullptr;  // the rigid body's or the static collider's
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> members;   // a body's colliders, in no order
    std::vector<Collider*> children;  // by Bullet child index
    Collider* single = nullptr;       // set when the Bullet shape is this collider's own
    // Colliders on objects below the body's: the local chain to the body at build time.
    struct Link {
        Collider* collider;
        Matrix4 chain;
    };
    std::vector<Link> links;
    btTransform principal = btTransform::getIdentity();  // body frame in the object frame
    btTransform principalInverse = btTransform::getIdentity();
    Matrix4 synced{0};  // the object's world matrix when last synced
    Vector3 syncedScale{0};
    bool dirty = false;
    bool reweigh = false;  // lost children in place; mass and centre are stale
    bool inWorld = false;
    bool written = false;
    int depth = 0;
    btVector3 preVelocity{0, 0, 0};
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;

    Collider* Child(int index) const {
        if (single)
            return single;
        if (index >= 0 && size_t(index) < children.size())
            return children[size_t(index)];
        return children.size() == 1 ? children[0] : nullptr;
    }
};

class FilteringDispatcher;

class PhysicsImpl {
public:
    PhysicsImpl(World& world, PhysicsWorld& owner);
    ~PhysicsImpl();
    PhysicsImpl(const PhysicsImpl&) = delete;
    PhysicsImpl& operator=(const PhysicsImpl&) = delete;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void MarkOwnerDirty(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    void BodyMoved(Rigidbody& rb);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void JointChanged(Joint& j);

    // Builds what changed; a query may leave bodies that only lost pieces to reweigh later.
    void SyncStructure(bool forQuery = false);
    void SyncTransforms();
    void Step(float dt);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                 float maxDistance, QueryFilter filter);
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                   float maxDistance, QueryFilter filter);
    int Overlap(btCollisionShape& shape, const btTransform& pose, QueryFilter filter,
                std::span<Collider*> out, std::vector<Collider*>* all);

    bool LayersCollide(int a, int b) const { return (collides_[a & 31] >> unsigned(b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    bool AllLayersCollide() const { return allCollide_; }
    static bool CollidersCollide(const Collider& a, const Collider& b);
    // Marks the collider as reported by the query with this stamp; false when it was already.
    static bool Stamp(Collider& c, uint32_t stamp) {
        if (c.queryStamp_ == stamp)
            return false;
        c.queryStamp_ = stamp;
        return true;
    }
    static Rigidbody* BodyOf(const Collider& c) { return c.actor_ ? c.actor_->rigidbody : nullptr; }

    btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }
    int BodyCount() const;
    int StaticCount() const;
    float StepLength() const { return lastStep_; }

private:
    Actor& NewActor();
    void DestroyActor(Actor& a);
    void MarkDirty(Actor& a);
    void TakeOut(Actor& a);
    void WakeAround(const btCollisionObject& o);
    void Resolve(Collider& c);
    void Detach(Collider& c);
    Rigidbody* FindBody(const Collider& c) const;
    void Rebuild(Actor& a);
    void RebuildStatic(Actor& a);
    void RebuildBody(Actor& a);
    void EnsureShape(Collider& c, const Vector3& scale);
    void DropJointsOf(const btRigidBody* body);
    void DropConstraint(Joint& j);
    void BuildJoints();
    void BuildJoint(Joint& j);
    void WriteBack();
    static bool LayersMoved(const Actor& a);
    void ReportContacts();

    World& world_;
    PhysicsWorld& owner_;
    btDefaultCollisionConfiguration config_;
    std::unique_ptr<FilteringDispatcher> dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btCompoundShape> emptyShape_;

    std::vector<std::unique_ptr<Actor>> actors_;
    std::vector<Actor*> bodies_;  // parents before children
    std::unordered_map<const SceneObject*, Rigidbody*> bodyByObject_;
    std::vector<Ref<Collider>> dirtyColliders_;
    std::vector<Actor*> dirtyActors_;
    std::vector<Actor*> reweigh_;
    std::vector<Joint*> joints_;
    bool structureDirty_ = false;
    bool orderDirty_ = false;
    bool jointsDirty_ = false;
    bool pairsDirty_ = false;
    uint32_t nextActorId_ = 1;
    uint32_t queryStamp_ = 0;
    uint32_t collides_[32];
    bool allCollide_ = true;
    float lastStep_ = 0.02f;

    // Contact bookkeeping: touching actor pairs (sorted keys) from the last step.
    struct PairEntry {
        uint64_t key;
        int manifold;
    };
    std::vector<PairEntry> pairScratch_;
    std::vector<uint64_t> touching_;
    std::vector<uint64_t> touchingNext_;
    struct RayEntry {
        btScalar fraction;
        Collider* collider;
        const btCollisionObject* object;
        btVector3 normal;
    };
    std::vector<RayEntry> rayScratch_;
};

}  // namespace engine::physics_detail
