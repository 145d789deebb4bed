#pragma once

// Inside the physics layer only: the Bullet world and the records that tie
// scene objects to Bullet objects. Game code includes the component headers.
// PhysicsImpl.cpp registers and builds; PhysicsJoints.cpp, PhysicsStep.cpp,
// ContactTracker.cpp and PhysicsQueries.cpp do the rest.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BalancedTree.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CompoundOverlap.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerIndex.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

// Marks on Bullet shapes (user index) so that filters know what the user pointer is.
inline constexpr int TAG_COLLIDER = 0x5b1d0001;
inline constexpr int TAG_QUERY = 0x5b1d0002;
// Mark on our Bullet objects (user index) that are one trigger collider; others keep 0.
inline constexpr int OBJECT_TRIGGER = 0x5b1d0003;

inline const Collider* AsCollider(const btCollisionShape* s) {
    return s->getUserIndex() == TAG_COLLIDER ? static_cast<const Collider*>(s->getUserPointer())
                                             : nullptr;
}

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
    size_t slot = 0;
    Rigidbody* rigidbody = nullptr;
    Collider* staticCollider = nullptr;
    Transform* transform = nullptr;  // the rigid body's or the static collider's
    std::unique_ptr<btCollisionObject> object;
    btRigidBody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    // A body's colliders, in the order they joined; null where one left, until the next build.
    std::vector<Collider*> members;
    std::vector<Collider*> children;  // by Bullet child index; null where one left
    Collider* single = nullptr;       // set when the Bullet shape is this collider's own
    // Colliders on objects below the body's: the local chain to the body at build
    // time, and the collider's world matrix when the chain was last found unchanged.
    struct Link {
        Collider* collider;
        const Transform* transform;  // the collider's
        Matrix4 chain;
        Matrix4 world;
    };
    std::vector<Link> links;
    Matrix4 linksBody{0};  // the body's world matrix when the links were last checked
    uint64_t linksStamp = 0;  // the body's Transform::DescendantsStamp then
    btTransform principal = btTransform::getIdentity();  // body frame in the object frame
    btTransform principalInverse = btTransform::getIdentity();
    Matrix4 synced{0};  // the object's world matrix when last synced
    Vector3 syncedScale{0};
    bool dirty = false;
    bool reweigh = false;  // lost children in place; mass and centre are stale
    bool inWorld = false;
    bool written = false;
    int depth = 0;
    uint32_t indexStamp = 0;  // see LayerIndex::Actors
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

inline Actor* ActorOf(const btCollisionObject* o) {
    return static_cast<Actor*>(o->getUserPointer());
}

inline Matrix4 LocalMatrix(const Transform& t) {
    return math::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
}

// The product of local matrices from `t` up to (not including) `top`.
inline Matrix4 Chain(const Transform& t, const Transform& top) {
    Matrix4 m(1);
    for (const Transform* x = &t; x && x != &top; x = x->Parent()) m = LocalMatrix(*x) * m;
    return m;
}

// Whether a lossy scale really changed. A turning bone's scale, read back from its
// world matrix, wobbles in the last bits; rebuilding its body for that each step
// cost more than the rest of the step.
inline bool ScaleChanged(const Vector3& from, const Vector3& to) {
    constexpr float RELATIVE = 1e-5f;
    const Vector3 bound = glm::max(glm::abs(from), glm::abs(to)) * RELATIVE;
    return glm::any(glm::greaterThan(glm::abs(to - from), bound));
}

// Where a static collider's shape sits, given its object's world matrix and scale.
inline btTransform StaticPose(const Collider& c, const Matrix4& world, const Vector3& scale) {
    Quaternion r = c.GetTransform().Rotation();
    Vector3 p = Vector3(world[3]) + r * (c.Center() * scale);
    return Pose(p, r);
}

// One ray hit, before sorting by distance.
struct RayEntry {
    btScalar fraction;
    Collider* collider;
    btVector3 normal;
};

// A collider of OverlapBoxes' list where the simulation has it: a compound's child
// (index at least 0, with its leaf in the compound's tree) or an object of its own (-1).
struct PlacedCollider {
    Collider* collider;
    btCollisionObject* object;
    CompoundOverlap::Child placed;
    const btDbvtNode* leaf = nullptr;
    uint32_t listed = 0;  // its place in the list
};

// One collider an OverlapBoxes box found, before sorting by creation.
struct ListedHit {
    uint32_t id;
    uint32_t listed;
    Collider* collider;
};

class PhysicsImpl;

// Applies the layer matrix and triggers to pairs of single-shape objects;
// compound children go through ChildPairFilter.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, const PhysicsImpl& impl)
        : btCollisionDispatcher(config), impl_(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    const PhysicsImpl& impl_;
};

class PhysicsImpl {
public:
    PhysicsImpl();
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
    // What a force on this body needs: everything built, this body reweighed if it lost
    // pieces. Other bodies that lost pieces wait for the step, which rebuilds them anyway.
    void SyncBody(const Rigidbody& rb);
    void SyncTransforms();
    void Step(float dt);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                 float maxDistance, QueryFilter filter);
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                   float maxDistance, QueryFilter filter);
    // Colliders in the order they were created (by instance id), however they were found.
    int Overlap(btCollisionShape& shape, const btTransform& pose, QueryFilter filter,
                std::span<Collider*> out, std::vector<Collider*>* all);
    // Physics::OverlapBoxes.
    void OverlapBoxes(std::span<const OverlapBoxQuery> boxes, std::span<Collider* const> among,
                      QueryFilter filter, OverlapLists& out);
    // Overlaps whose mask selects fewer actors than this test them directly rather
    // than walk the broadphase; 0 always walks it. Tests and benchmarks compare the two.
    static constexpr size_t SPARSE_LAYER_ACTORS = 512;
    static constexpr int SOLVER_ITERATIONS = 6;
    void SetSparseLayerActors(size_t limit) { sparseLimit_ = limit; }
    // Overlaps test a compound's children near the query one by one (CompoundOverlap);
    // false leaves compounds to Bullet's compound algorithm. Tests and benchmarks compare the two.
    void SetWalkCompounds(bool walk) { walkCompounds_ = walk; }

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
    static bool Stamped(const Collider& c, uint32_t stamp) { return c.queryStamp_ == stamp; }
    // A stamp no collider carries yet.
    uint32_t NextStamp();
    static Rigidbody* BodyOf(const Collider& c) { return c.actor_ ? c.actor_->rigidbody : nullptr; }
    static uint32_t ColliderId(const Collider& c) { return c.contactId_; }
    static void SortByCreation(std::vector<Collider*>& colliders);

    btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }
    int BodyCount() const;
    int StaticCount() const;

private:
    Actor& NewActor();
    void DestroyActor(Actor& a);
    void MarkDirty(Actor& a);
    void TakeOut(Actor& a);
    // Forgets the object's contact pairs; the broadphase finds them again, filtered anew.
    void DropContacts(Actor& a);
    void WakeAround(const btCollisionObject& o);
    void MoveKinematic(Actor& a, const btTransform& pose);
    void Resolve(Collider& c);
    void Detach(Collider& c);
    // Clears the collider's ties to an actor.
    static void Forget(Collider& c);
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
    // Whether the mask selects few enough actors to test them one by one.
    bool SparseMask(int mask);
    void OverlapCandidates(btCollisionObject& query, int mask,
                           btCollisionWorld::ContactResultCallback& cb);
    static bool LinksMoved(Actor& a);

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
    uint32_t queryStamp_ = 0;
    uint64_t seenLayerChanges_ = 0;  // SceneObject::LayerChanges at the last sync
    uint32_t collides_[32];
    bool allCollide_ = true;

    ContactTracker contacts_;
    LayerIndex layers_;
    size_t sparseLimit_ = SPARSE_LAYER_ACTORS;
    bool walkCompounds_ = true;
    CompoundOverlap compoundOverlap_;
    std::vector<RayEntry> rayScratch_;
    std::vector<Collider*> overlapScratch_;
    // OverlapBoxes' working lists, kept between calls: a regrouping asks once per break.
    std::vector<PlacedCollider> placedScratch_;
    std::vector<TreeLeaf> leafScratch_;
    PackedTree queryTree_;
    std::vector<int> nearScratch_;
    std::vector<ListedHit> hitScratch_;
};

}  // namespace engine::physics_detail
