// Queries: rays and overlaps against what is in the world, built first so that
// colliders added this frame are found.

#include <algorithm>

#include "engine/physics/PhysicsImpl.h"

namespace engine::physics_detail {

namespace {

// Broadphase test: a single-shape object by its collider; a compound's children
// are filtered per hit.
bool AcceptActor(const QueryFilter& f, const btBroadphaseProxy* proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Actor* a = ActorOf(o);
    if (!a)
        return false;
    if (a->single)
        return f.Accept(a->single);
    return !a->children.empty();
}

Collider* HitCollider(const btCollisionWorld::LocalRayResult& r) {
    Actor* a = ActorOf(r.m_collisionObject);
    return a->Child(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
}

btVector3 HitNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    return normalInWorldSpace
               ? r.m_hitNormalLocal
               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

struct NearestRay final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptActor(filter, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        Collider* c = HitCollider(r);
        if (!filter.Accept(c))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = HitNormal(r, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

struct AllRays final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    std::vector<RayEntry>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptActor(filter, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        Collider* c = HitCollider(r);
        if (!filter.Accept(c))
            return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        out->push_back({r.m_hitFraction, c, HitNormal(r, normalInWorldSpace)});
        return m_closestHitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* query = nullptr;
    std::span<Collider*> out;
    std::vector<Collider*>* all = nullptr;
    int count = 0;
    uint32_t stamp = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptActor(filter, proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0)
            return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        auto* c = const_cast<Collider*>(AsCollider(other->getCollisionShape()));
        if (!c || !filter.Accept(c) || !PhysicsImpl::Stamp(*c, stamp))
            return 0;
        if (all)
            all->push_back(c);
        else if (size_t(count) < out.size())
            out[size_t(count++)] = c;  // beyond the buffer: dropped
        return 0;
    }
};

bool RaySpan(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from,
             btVector3& to, float& length) {
    float d = glm::length(direction);
    if (!(d > 1e-12f) || !(maxDistance > 0))
        return false;
    length = std::min(maxDistance, Physics::MAX_RAY_DISTANCE);
    from = ToBt(origin);
    to = ToBt(origin + direction / d * length);
    return true;
}

RaycastHit MakeHit(const btVector3& from, const btVector3& to, float length, btScalar fraction,
                   Collider* c, const btVector3& normal) {
    RaycastHit h;
    h.point = FromBt(from.lerp(to, fraction));
    h.normal = normal.length2() > 0 ? FromBt(normal.normalized()) : Vector3(0);
    h.distance = fraction * length;
    h.collider = c;
    h.rigidbody = PhysicsImpl::BodyOf(*c);
    return h;
}

}  // namespace

bool PhysicsImpl::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                          float maxDistance, QueryFilter filter) {
    btVector3 from, to;
    float length;
    if (!RaySpan(origin, direction, maxDistance, from, to, length))
        return false;
    SyncStructure(true);
    NearestRay cb;
    cb.filter = filter;
    dynamics_->rayTest(from, to, cb);
    if (!cb.collider)
        return false;
    if (hit)
        *hit = MakeHit(from, to, length, cb.m_closestHitFraction, cb.collider, cb.normal);
    return true;
}

int PhysicsImpl::RaycastAll(const Vector3& origin, const Vector3& direction,
                            std::span<RaycastHit> results, float maxDistance, QueryFilter filter) {
    btVector3 from, to;
    float length;
    if (results.empty() || !RaySpan(origin, direction, maxDistance, from, to, length))
        return 0;
    SyncStructure(true);
    rayScratch_.clear();
    AllRays cb;
    cb.filter = filter;
    cb.out = &rayScratch_;
    dynamics_->rayTest(from, to, cb);
    size_t count = std::min(results.size(), rayScratch_.size());
    std::partial_sort(rayScratch_.begin(), rayScratch_.begin() + long(count), rayScratch_.end(),
                      [](const RayEntry& l, const RayEntry& r) { return l.fraction < r.fraction; });
    for (size_t i = 0; i < count; ++i) {
        const RayEntry& e = rayScratch_[i];
        results[i] = MakeHit(from, to, length, e.fraction, e.collider, e.normal);
    }
    return int(count);
}

int PhysicsImpl::Overlap(btCollisionShape& shape, const btTransform& pose, QueryFilter filter,
                         std::span<Collider*> out, std::vector<Collider*>* all) {
    SyncStructure(true);
    shape.setUserIndex(TAG_QUERY);  // ChildPairFilter reads the filter from the shape
    shape.setUserPointer(&filter);
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCallback cb;
    cb.filter = filter;
    cb.query = &query;
    cb.out = out;
    cb.all = all;
    cb.stamp = ++queryStamp_;
    if (cb.stamp == 0)
        cb.stamp = ++queryStamp_;
    dynamics_->contactTest(&query, cb);
    // The shape may outlive this call; it must not keep pointing at the local filter.
    shape.setUserPointer(nullptr);
    return all ? int(all->size()) : cb.count;
}

}  // namespace engine::physics_detail
