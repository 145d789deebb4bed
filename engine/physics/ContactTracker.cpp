/*
 * Turns the manifolds left by a physics step into one OnCollisionEnter round for each pair of
 * colliders that has just begun to touch. CollectRuns cuts the manifolds into runs of points keyed
 * by collider pair and sorts them. Report then walks those runs beside the sorted keys kept from
 * its previous call, so a pair counts as new only when its key was absent there and Pressing
 * accepts it. MakeEnter copies what receivers need out of Bullet's points during the scan, and
 * Deliver calls the components only after the scan has finished.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::physics_detail {

namespace {

// The key is the same whichever way round the colliders come: ids 7 and 3 give 3 in the high half
// and 7 in the low half both ways.
uint64_t PairKey(const Collider& x, const Collider& y) {
    uint32_t a = PhysicsImpl::ColliderId(x), b = PhysicsImpl::ColliderId(y);
    return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
}

// One side's view of a contact that began, and the objects to tell.
struct Side {
    Collision collision;
    // References rather than plain pointers, since one receiver may destroy another before its
    // turn comes.
    std::vector<Ref<SceneObject>> receivers;
};

struct Enter {
    Side a, b;
};

// Keeps the first entry for an object, so one that holds both the collider and its rigidbody is
// told once.
void AddReceiver(std::vector<Ref<SceneObject>>& list, SceneObject* o) {
    for (auto& r : list)
        if (r.Get() == o)
            return;
    list.emplace_back(o);
}

// By the time contacts are reported, a dynamic body's live velocity already includes the solver's
// response, hence the stored preVelocity. Kinematic bodies use the live value, and an actor
// without a body counts as still.
Vector3 VelocityBefore(const Actor& a) {
    if (!a.body)
        return Vector3(0);
    return a.rigidbody && !a.rigidbody->IsKinematic() ? FromBt(a.preVelocity)
                                                      : FromBt(a.body->getLinearVelocity());
}

// A pair starts touching once a point penetrates or takes an impulse, and keeps
// touching while Bullet keeps any point for it.
bool Pressing(std::span<btPersistentManifold* const> manifolds, std::span<const ContactRun> runs) {
    // A point 0.01 apart with no impulse does not count, but the same point with an impulse does.
    // A pair refused here is not remembered as touching, so the next report tests it again.
    for (const ContactRun& r : runs) {
        const btPersistentManifold* m = manifolds[r.manifold];
        for (int k = r.begin; k < r.end; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() <= 0 || p.getAppliedImpulse() > 0)
                return true;
        }
    }
    return false;
}

// Both sides of a contact that began, from every point of the pair.
Enter MakeEnter(std::span<btPersistentManifold* const> manifolds,
                std::span<const ContactRun> runs) {
    // Needs at least one run. The first run's manifold decides which actor is A for the whole
    // pair, and everything below is expressed relative to that choice.
    const btPersistentManifold* first = manifolds[runs.front().manifold];
    const btManifoldPoint& p0 = first->getContactPoint(runs.front().begin);
    const Actor* A = ActorOf(first->getBody0());
    const Actor* B = ActorOf(first->getBody1());
    Collider* ca = A->Child(p0.m_index0);
    Collider* cb = B->Child(p0.m_index1);
    Enter e;
    btVector3 impulse(0, 0, 0);
    for (const ContactRun& r : runs) {
        const btPersistentManifold* m = manifolds[r.manifold];
        // Another manifold of the same pair may hold the two bodies in the opposite order; its
        // normals and impulses must then be negated, or they would cancel the others in the sum.
        bool swapped = ActorOf(m->getBody0()) != A;
        for (int k = r.begin; k < r.end; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            btVector3 towardsA = swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            // Bullet's normal points from body 1 towards body 0, so normal and friction parts
            // together give the impulse on body 0.
            btVector3 onBody0 = p.m_normalWorldOnB * p.m_appliedImpulse +
                                p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1 +
                                p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2;
            impulse += swapped ? -onBody0 : onBody0;
            Vector3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            e.a.collision.contacts.push_back(
                {point, FromBt(towardsA), p.getDistance(), Ref<Collider>(ca), Ref<Collider>(cb)});
            e.b.collision.contacts.push_back(
                {point, -FromBt(towardsA), p.getDistance(), Ref<Collider>(cb), Ref<Collider>(ca)});
        }
    }
    // The colliders' own objects first, then their bodies' (once each).
    AddReceiver(e.a.receivers, &ca->Owner());
    AddReceiver(e.b.receivers, &cb->Owner());
    if (A->rigidbody)
        AddReceiver(e.a.receivers, &A->rigidbody->Owner());
    if (B->rigidbody)
        AddReceiver(e.b.receivers, &B->rigidbody->Owner());
    // Each side sees the other's velocity relative to its own: with A moving at (2, 0, 0) into a
    // still B, A receives (-2, 0, 0) and B receives (2, 0, 0).
    Vector3 va = VelocityBefore(*A), vb = VelocityBefore(*B);
    e.a.collision.collider = Ref<Collider>(cb);
    e.a.collision.rigidbody = Ref<Rigidbody>(B->rigidbody);
    e.a.collision.impulse = FromBt(impulse);
    e.a.collision.relativeVelocity = vb - va;
    e.b.collision.collider = Ref<Collider>(ca);
    e.b.collision.rigidbody = Ref<Rigidbody>(A->rigidbody);
    e.b.collision.impulse = -FromBt(impulse);
    e.b.collision.relativeVelocity = va - vb;
    return e;
}

void Deliver(const Side& side) {
    if (!side.collision.collider)
        return;  // the other side is gone already
    for (auto& r : side.receivers) {
        SceneObject* o = r.Get();
        if (!o)
            continue;
        // Handlers may add or remove components, which would break a loop over the live list. The
        // copy holds references, so components destroyed meanwhile are skipped and ones added
        // meanwhile are not called.
        std::vector<Ref<Component>> components;
        components.reserve(o->Components().size());
        for (auto& c : o->Components()) components.emplace_back(c.get());
        for (auto& c : components)
            if (c)
                c->OnCollisionEnter(side.collision);
    }
}

}  // namespace

void ContactTracker::CollectRuns(std::span<btPersistentManifold* const> manifolds) {
    runs_.clear();
    for (size_t i = 0; i < manifolds.size(); ++i) {
        const btPersistentManifold* m = manifolds[i];
        int n = m->getNumContacts();
        const Actor* x = ActorOf(m->getBody0());
        const Actor* y = ActorOf(m->getBody1());
        // A manifold can exist with no points while only the bounds overlap; it must not keep a
        // pair touching.
        if (!n || !x || !y)
            continue;
        if (x->single && y->single) {
            runs_.push_back({PairKey(*x->single, *y->single), uint32_t(i), 0, n});
            continue;
        }
        // A compound's points each name the child they touch.
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            const Collider* a = x->Child(p.m_index0);
            const Collider* b = y->Child(p.m_index1);
            if (!a || !b)
                continue;
            uint64_t key = PairKey(*a, *b);
            ContactRun* last = runs_.empty() ? nullptr : &runs_.back();
            // Points naming pairs P, P, Q, P become runs [0,2), [2,3) and [3,4). The sort below
            // brings both P runs together.
            if (last && last->manifold == i && last->key == key && last->end == k)
                last->end = k + 1;
            else
                runs_.push_back({key, uint32_t(i), k, k + 1});
        }
    }
    // Report relies on equal keys being adjacent and ascending. Manifold and start index break
    // ties, so the first run of a pair is well defined.
    std::sort(runs_.begin(), runs_.end(), [](const ContactRun& l, const ContactRun& r) {
        if (l.key != r.key)
            return l.key < r.key;
        return l.manifold != r.manifold ? l.manifold < r.manifold : l.begin < r.begin;
    });
}

void ContactTracker::Report(std::span<btPersistentManifold* const> manifolds) {
    CollectRuns(manifolds);
    std::vector<Enter> enters;
    touchingNext_.clear();
    size_t before = 0;  // walks touching_ (sorted) alongside the sorted runs
    for (size_t i = 0; i < runs_.size();) {
        uint64_t key = runs_[i].key;
        size_t end = i;
        while (end < runs_.size() && runs_[end].key == key) ++end;
        std::span<const ContactRun> pair(runs_.data() + i, end - i);
        while (before < touching_.size() && touching_[before] < key) ++before;
        // With 5 and 9 remembered and runs for 5, 7 and 9, only 7 can begin. A remembered key
        // without a run is dropped and may begin again later.
        bool was = before < touching_.size() && touching_[before] == key;
        bool began = !was && Pressing(manifolds, pair);
        // Keys are appended in ascending order, which keeps the list sorted for the next call's
        // walk.
        if (was || began)
            touchingNext_.push_back(key);
        if (began)
            enters.push_back(MakeEnter(manifolds, pair));
        i = end;
    }
    // Done before delivery, so the remembered pairs are already complete when receivers run.
    touching_.swap(touchingNext_);

    // Nothing below touches Bullet's state from its own callbacks: the step is over,
    // and receivers may destroy, re-parent or add bodies freely.
    for (auto& e : enters) {
        Deliver(e.a);
        Deliver(e.b);
    }
}

}  // namespace engine::physics_detail
