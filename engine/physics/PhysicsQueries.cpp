// Queries: rays and overlaps against what is in the world, built first so that
// colliders added this frame are found.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>

#include "engine/physics/BalancedTree.h"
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

// For a compound Bullet puts the child's index in m_triangleIndex. Without shape info there is no
// index to read and -1 is passed.
Collider* HitCollider(const btCollisionWorld::LocalRayResult& r) {
    Actor* a = ActorOf(r.m_collisionObject);
    return a->Child(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
}

// Bullet gives the normal either in world space or in the object's own; the second kind is turned
// by the object's rotation.
btVector3 HitNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    return normalInWorldSpace
               ? r.m_hitNormalLocal
               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

// Keeps the nearest accepted hit. Lowering m_closestHitFraction shortens the ray for the rest of
// the test, so Bullet passes over what lies farther.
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
        // A refused hit must leave the fraction as it was, or a filtered collider would hide the
        // ones behind it.
        if (!filter.Accept(c))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = HitNormal(r, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

// Gathers every accepted hit, in the order Bullet meets them; RaycastAll sorts them afterwards.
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
        // The fraction stays at its starting value, so a near hit does not cut off the ones behind
        // it.
        return m_closestHitFraction;
    }
};

// The solid of a box or sphere query, to tell the objects wholly inside it: every
// collider of those overlaps the query, and the pair test (deep penetration, the
// dearest kind) can be spared. A box counts without its rounded margin.
struct QuerySolid {
    btTransform pose = btTransform::getIdentity();
    btVector3 half{-1, -1, -1};  // a box's, else negative
    btScalar radius = -1;        // a sphere's, else negative

    // Any other shape leaves both sizes negative. Contains then takes the box path, where no
    // absolute value can be below -1, and answers false, so the pair test decides.
    static QuerySolid Of(const btCollisionShape& shape, const btTransform& pose) {
        QuerySolid s;
        s.pose = pose;
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
            s.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
        else if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            s.radius = static_cast<const btSphereShape&>(shape).getRadius();
        return s;
    }
    // Tests the bounds, not the shape itself, so true is certain while false only means that a
    // closer test is needed.
    bool Contains(const btVector3& min, const btVector3& max) const {
        const btVector3 centre = (min + max) * 0.5f, extents = (max - min) * 0.5f;
        if (radius >= 0) {
            // The corner farthest from the sphere's centre.
            btVector3 farthest = (centre - pose.getOrigin()).absolute() + extents;
            return farthest.length2() <= radius * radius;
        }
        // The box around the bounds in the query's frame.
        const btMatrix3x3& basis = pose.getBasis();
        // A vector times the basis is turned by the inverse rotation, into the query's frame. The
        // absolute basis widens the extents to cover the turned bounds: unit extents under a 45
        // degree turn about z become about (1.41, 1.41, 1).
        btVector3 local =
            ((centre - pose.getOrigin()) * basis).absolute() + extents * basis.absolute();
        return local.x() <= half.x() && local.y() <= half.y() && local.z() <= half.z();
    }
};

// Collects the colliders touching the query, each once. needsCollision settles what it can by
// itself and returns false to spare Bullet's pair test; what is left arrives contact by contact in
// addSingleResult. Both ways end in Report, where the stamp stops repeats.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    // `probe` already has the query's shape and pose.
    OverlapCallback(const QueryFilter& accepted, const btCollisionObject& probe,
                    std::vector<Collider*>& into, uint32_t queryStamp, btCollisionWorld& in)
        : filter(accepted),
          solid(QuerySolid::Of(*probe.getCollisionShape(), probe.getWorldTransform())),
          query(&probe),
          found(&into),
          stamp(queryStamp),
          world(&in) {}

    QueryFilter filter;
    // Taken from the probe at construction, so the probe's shape and pose must be set before the
    // callback is made.
    QuerySolid solid;
    const btCollisionObject* query;
    std::vector<Collider*>* found;
    uint32_t stamp;
    btCollisionWorld* world;
    CompoundOverlap* compounds = nullptr;  // null leaves compounds to Bullet
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!AcceptActor(filter, proxy))
            return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        btVector3 min, max;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), min, max);
        if (solid.Contains(min, max)) {
            // The whole object is inside, so its colliders are reported here. They still pass the
            // filter one by one, since a compound can mix layers and triggers.
            for (Collider* c : ActorOf(o)->children) Report(c);
            return false;
        }
        if (!compounds || !CompoundOverlap::Walks(*o))
            return true;
        ReportChildren(*o);
        // The children have been handled, so Bullet must not walk the compound a second time.
        return false;
    }
    void ReportChildren(const btCollisionObject& compound) const {
        const Actor& actor = *ActorOf(&compound);
        for (const CompoundOverlap::Child& child : compounds->Near(*query, compound)) {
            Collider* c = actor.Child(child.index);
            // The cheap checks go first: a child that is refused or already reported needs no
            // shape test.
            if (!filter.Accept(c) || PhysicsImpl::Stamped(*c, stamp))
                continue;
            if (solid.Contains(child.min, child.max) ||
                CompoundOverlap::Touches(*world, *query, compound, child))
                Report(c);
        }
    }
    void Report(Collider* c) const {
        // The filter comes before the stamp, so only an accepted collider is marked. Stamp tells
        // whether this is the first mark, which keeps a collider with several contact points to
        // one entry.
        if (filter.Accept(c) && PhysicsImpl::Stamp(*c, stamp))
            found->push_back(c);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points where the shapes are merely close; a positive distance is a
        // gap, not an overlap.
        if (cp.getDistance() > 0)
            return 0;
        // The query can be on either side of the pair. The collider is read from the shape, not
        // the object, because all children of a compound share one object.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        Report(const_cast<Collider*>(AsCollider(other->getCollisionShape())));
        return 0;
    }
};

// Turns origin, direction and distance into the two end points Bullet wants. The direction may
// have any length but zero. The outputs are set only when it returns true.
bool RaySpan(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from,
             btVector3& to, float& length) {
    float d = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too.
    if (!(d > 1e-12f) || !(maxDistance > 0))
        return false;
    // An infinite distance is cut to a finite one here; otherwise the end point could not be
    // computed.
    length = std::min(maxDistance, Physics::MAX_RAY_DISTANCE);
    from = ToBt(origin);
    to = ToBt(origin + direction / d * length);
    return true;
}

// Turns a fraction along the ray into a point and a distance: 0.25 of a ray of length 100 is a hit
// at distance 25.
RaycastHit MakeHit(const btVector3& from, const btVector3& to, float length, btScalar fraction,
                   Collider* c, const btVector3& normal) {
    RaycastHit h;
    h.point = FromBt(from.lerp(to, fraction));
    // A zero normal has no direction and would divide by zero, so it stays zero.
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
    // A null hit asks only whether something is there.
    if (hit)
        *hit = MakeHit(from, to, length, cb.m_closestHitFraction, cb.collider, cb.normal);
    return true;
}

// Gathers all the hits first and cuts afterwards, so a small buffer receives the nearest ones:
// with 10 hits and room for 3, the three nearest, in order. Returns how many were written.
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
    // Only the part that is handed out gets sorted; the order of the rest does not matter.
    std::partial_sort(rayScratch_.begin(), rayScratch_.begin() + long(count), rayScratch_.end(),
                      [](const RayEntry& l, const RayEntry& r) { return l.fraction < r.fraction; });
    for (size_t i = 0; i < count; ++i) {
        const RayEntry& e = rayScratch_[i];
        results[i] = MakeHit(from, to, length, e.fraction, e.collider, e.normal);
    }
    return int(count);
}

// Tells whether few enough actors match the mask to test them one by one. A large count from an
// index that is not stale answers at once; otherwise the index is refreshed and counted again.
bool PhysicsImpl::SparseMask(int mask) {
    // Many at the last look: the broadphase, without reading every collider's layer.
    if (!layers_.Stale() && layers_.Count(mask) >= sparseLimit_)
        return false;
    // A true answer comes only after this refresh, so OverlapCandidates, called next, reads an
    // up-to-date list of actors.
    layers_.Refresh(actors_);
    return layers_.Count(mask) < sparseLimit_;
}

void PhysicsImpl::OverlapCandidates(btCollisionObject& query, int mask,
                                    btCollisionWorld::ContactResultCallback& cb) {
    // What contactTest does, over the mask's actors instead of the broadphase's
    // leaves: the same leaf bounds, the same filter, the same pair test.
    btVector3 min, max;
    query.getCollisionShape()->getAabb(query.getWorldTransform(), min, max);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
    for (Actor* a : layers_.Actors(mask)) {
        // This cast relies on the world using a btDbvtBroadphase, whose proxies hold their tree
        // leaf.
        auto* proxy = static_cast<btDbvtProxy*>(a->object->getBroadphaseHandle());
        // needsCollision may report colliders itself and return false, so it runs after the cheap
        // bounds test and its answer must be respected.
        if (Intersect(proxy->leaf->volume, bounds) && cb.needsCollision(proxy))
            dynamics_->contactPairTest(&query, a->object.get(), cb);
    }
}

// Fills one of two outputs: with `all` the results are appended and `out` is ignored; without it
// they go to `out` up to its size.
int PhysicsImpl::Overlap(btCollisionShape& shape, const btTransform& pose, QueryFilter filter,
                         std::span<Collider*> out, std::vector<Collider*>* all) {
    SyncStructure(true);
    shape.setUserIndex(TAG_QUERY);  // ChildPairFilter reads the filter from the shape
    shape.setUserPointer(&filter);
    // A temporary object that is not added to the world; the tests need just its shape and pose.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    overlapScratch_.clear();
    OverlapCallback cb(filter, query, overlapScratch_, NextStamp(), *dynamics_);
    cb.compounds = walkCompounds_ ? &compoundOverlap_ : nullptr;
    if (SparseMask(filter.mask))
        OverlapCandidates(query, filter.mask, cb);
    else
        dynamics_->contactTest(&query, cb);
    // The shape may outlive this call; it must not keep pointing at the local filter.
    shape.setUserPointer(nullptr);
    // Creation order: the same colliders, and the same ones dropped, whichever way they were found.
    SortByCreation(overlapScratch_);
    if (all) {
        all->insert(all->end(), overlapScratch_.begin(), overlapScratch_.end());
        // The size of the whole list, including what the caller already had in it.
        return int(all->size());
    }
    size_t count = std::min(out.size(), overlapScratch_.size());  // beyond the buffer: dropped
    std::copy_n(overlapScratch_.begin(), count, out.begin());
    return int(count);
}

}  // namespace engine::physics_detail

namespace engine::physics_detail {

// A new number for each query, so old marks on colliders need no clearing. Zero is not handed out:
// when the counter wraps to 0, the next stamp is 1.
uint32_t PhysicsImpl::NextStamp() {
    if (++queryStamp_ == 0)
        ++queryStamp_;
    return queryStamp_;
}

// Sorted by id rather than by address, since addresses can differ from run to run.
void PhysicsImpl::SortByCreation(std::vector<Collider*>& colliders) {
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider* l, const Collider* r) { return ColliderId(*l) < ColliderId(*r); });
}

// Answers many boxes against one list of colliders. The list goes into a tree once, then each box
// searches it. Results lie end to end, with ends_ holding where each box's part stops: boxes
// finding 2, 0 and 3 colliders give 2, 2, 5, so the third box owns entries 2 to 4.
void PhysicsImpl::OverlapBoxes(std::span<const OverlapBoxQuery> boxes,
                               std::span<Collider* const> among, QueryFilter filter,
                               OverlapLists& out) {
    out.colliders_.clear();
    out.listed_.clear();
    out.ends_.clear();
    out.ends_.reserve(boxes.size());
    SyncStructure(true);
    // The listed colliders the query could report, in a tree of their world bounds.
    std::vector<PlacedCollider>& placed = placedScratch_;
    std::vector<TreeLeaf>& leaves = leafScratch_;
    placed.clear();
    leaves.clear();
    // This stamp drops repeats in the list, so a collider keeps the index of its first usable
    // entry. Later stamps may overwrite it, as the listing is finished by then.
    const uint32_t listed = NextStamp();
    for (size_t i = 0; i < among.size(); ++i) {
        Collider* c = among[i];
        if (!c || !filter.Accept(c) || !c->actor_ || !c->actor_->inWorld || !Stamp(*c, listed))
            continue;
        Actor& a = *c->actor_;
        btCollisionObject& o = *a.object;
        // Index -1 marks a collider with an object of its own; a compound's child gets its slot
        // below.
        PlacedCollider p{c, &o, {-1, o.getWorldTransform(), {}, {}}, nullptr, uint32_t(i)};
        const int child = c->childSlot_;
        // A child's slot is used only if it still holds this collider. One that is neither single
        // nor found in a compound with a tree is left out.
        if (a.single == c) {
            o.getCollisionShape()->getAabb(p.placed.pose, p.placed.min, p.placed.max);
        } else if (a.compound && a.compound->getDynamicAabbTree() && child >= 0 &&
                   size_t(child) < a.children.size() && a.children[size_t(child)] == c) {
            p.placed.index = child;
            p.leaf = a.compound->getChildList()[child].m_node;
            p.placed.pose = o.getWorldTransform() * a.compound->getChildTransform(child);
            a.compound->getChildShape(child)->getAabb(p.placed.pose, p.placed.min, p.placed.max);
        } else {
            continue;
        }
        // The leaf carries the position its collider is about to take in `placed`, so it must be
        // added before the push below.
        leaves.push_back({btDbvtVolume::FromMM(p.placed.min, p.placed.max), int(placed.size())});
        placed.push_back(p);
    }
    queryTree_.Build(leaves);
    std::vector<int>& near = nearScratch_;
    btCollisionObject query;
    const btCollisionObject* framed = nullptr;  // the compound `local` is in
    btDbvtVolume local;
    std::vector<ListedHit>& hits = hitScratch_;

    for (const OverlapBoxQuery& box : boxes) {
        // The shape and the tests of Physics::OverlapBox, on the listed colliders near the box.
        Vector3 half = glm::max(glm::abs(box.halfExtents), Vector3(1e-6f));
        btBoxShape shape(ToBt(half));
        FitMargin(shape, half);
        shape.setUserIndex(TAG_QUERY);
        shape.setUserPointer(&filter);
        const btTransform pose(ToBt(glm::normalize(box.orientation)), ToBt(box.center));
        query.setCollisionShape(&shape);
        query.setWorldTransform(pose);
        btVector3 min, max;
        shape.getAabb(pose, min, max);
        const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);

        overlapScratch_.clear();
        hits.clear();
        // A new stamp for each box, so a collider found by one box can be found again by the next.
        OverlapCallback cb(filter, query, overlapScratch_, NextStamp(), *dynamics_);
        // `local` depends on the box as well as the compound, so it cannot be kept from the
        // previous box.
        framed = nullptr;
        near.clear();
        queryTree_.Collide(bounds, [&](int leaf) { near.push_back(leaf); });
        for (int i : near) {
            const PlacedCollider& p = placed[size_t(i)];
            auto* proxy = static_cast<btDbvtProxy*>(p.object->getBroadphaseHandle());
            if (!Intersect(proxy->leaf->volume, bounds))
                continue;  // the broadphase would not have offered it
            if (p.placed.index < 0) {
                // An object of its own reports nothing but its one collider.
                if (cb.needsCollision(proxy))
                    dynamics_->contactPairTest(&query, p.object, cb);
                // Whether needsCollision or the pair test reported it, the collider is now in the
                // scratch list. Emptying the list ties the next result to the next collider.
                if (!overlapScratch_.empty()) {
                    hits.push_back({ColliderId(*p.collider), p.listed, p.collider});
                    overlapScratch_.clear();
                }
                continue;
            }
            // As CompoundOverlap walks the compound's tree: its leaf in the compound's frame.
            if (framed != p.object) {
                framed = p.object;
                btVector3 localMin, localMax;
                shape.getAabb(p.object->getWorldTransform().inverse() * pose, localMin, localMax);
                local = btDbvtVolume::FromMM(localMin, localMax);
            }
            // Listed once (the stamp above) and accepted by the filter already.
            if (Intersect(p.leaf->volume, local) &&
                (cb.solid.Contains(p.placed.min, p.placed.max) ||
                 CompoundOverlap::Touches(*dynamics_, query, *p.object, p.placed)))
                hits.push_back({ColliderId(*p.collider), p.listed, p.collider});
        }
        shape.setUserPointer(nullptr);
        std::sort(hits.begin(), hits.end(),
                  [](const ListedHit& l, const ListedHit& r) { return l.id < r.id; });
        for (const ListedHit& hit : hits) {
            out.colliders_.push_back(hit.collider);
            out.listed_.push_back(hit.listed);
        }
        // Added even when nothing was found, so ends_ has one entry per box.
        out.ends_.push_back(out.colliders_.size());
    }
}

}  // namespace engine::physics_detail
