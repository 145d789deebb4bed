#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::physics_detail {

namespace {

uint64_t PairKey(uint32_t x, uint32_t y) {
    return x < y ? (uint64_t(x) << 32 | y) : (uint64_t(y) << 32 | x);
}

// One side's view of a contact that began, and the objects to tell.
struct Side {
    Collision collision;
    std::vector<Ref<SceneObject>> receivers;
};

struct Enter {
    Side a, b;
};

void AddReceiver(std::vector<Ref<SceneObject>>& list, SceneObject* o) {
    if (!o)
        return;
    for (auto& r : list)
        if (r.Get() == o)
            return;
    list.emplace_back(o);
}

Vector3 VelocityBefore(const Actor& a) {
    if (!a.body)
        return Vector3(0);
    return a.rigidbody && !a.rigidbody->IsKinematic() ? FromBt(a.preVelocity)
                                                      : FromBt(a.body->getLinearVelocity());
}

void Deliver(const Side& side) {
    if (!side.collision.collider)
        return;  // the other side is gone already
    for (auto& r : side.receivers) {
        SceneObject* o = r.Get();
        if (!o)
            continue;
        std::vector<Ref<Component>> components;
        components.reserve(o->Components().size());
        for (auto& c : o->Components()) components.emplace_back(c.get());
        for (auto& c : components)
            if (c)
                c->OnCollisionEnter(side.collision);
    }
}

}  // namespace

void ContactTracker::Report(std::span<btPersistentManifold* const> manifolds) {
    pairScratch_.clear();
    for (size_t i = 0; i < manifolds.size(); ++i) {
        btPersistentManifold* m = manifolds[i];
        if (!m->getNumContacts())
            continue;
        Actor* x = ActorOf(m->getBody0());
        Actor* y = ActorOf(m->getBody1());
        if (x && y)
            pairScratch_.push_back({PairKey(x->id, y->id), i});
    }
    std::sort(pairScratch_.begin(), pairScratch_.end(), [](const PairEntry& l, const PairEntry& r) {
        return l.key != r.key ? l.key < r.key : l.manifold < r.manifold;
    });

    std::vector<Enter> enters;
    touchingNext_.clear();
    size_t before = 0;  // walks touching_ (sorted) alongside the sorted pairs
    for (size_t i = 0; i < pairScratch_.size();) {
        uint64_t key = pairScratch_[i].key;
        size_t end = i;
        while (end < pairScratch_.size() && pairScratch_[end].key == key) ++end;
        while (before < touching_.size() && touching_[before] < key) ++before;
        bool was = before < touching_.size() && touching_[before] == key;
        // A pair starts touching once a point penetrates or takes an impulse, and
        // keeps touching while Bullet keeps any point for it.
        bool penetrating = false;
        for (size_t r = i; r < end && !was && !penetrating; ++r) {
            btPersistentManifold* m = manifolds[pairScratch_[r].manifold];
            for (int k = 0; k < m->getNumContacts() && !penetrating; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                penetrating = p.getDistance() <= 0 || p.getAppliedImpulse() > 0;
            }
        }
        if (was || penetrating)
            touchingNext_.push_back(key);
        if (!was && penetrating) {
            // A contact began: gather every manifold of the pair, seen from the first body.
            btPersistentManifold* first = manifolds[pairScratch_[i].manifold];
            Actor* A = ActorOf(first->getBody0());
            Actor* B = ActorOf(first->getBody1());
            Enter e;
            btVector3 impulse(0, 0, 0);
            for (size_t r = i; r < end; ++r) {
                btPersistentManifold* m = manifolds[pairScratch_[r].manifold];
                bool swapped = ActorOf(m->getBody0()) != A;
                for (int j = 0; j < m->getNumContacts(); ++j) {
                    const btManifoldPoint& p = m->getContactPoint(j);
                    Collider* ca = (swapped ? B : A)->Child(p.m_index0);
                    Collider* cb = (swapped ? A : B)->Child(p.m_index1);
                    if (swapped)
                        std::swap(ca, cb);
                    if (!ca || !cb)
                        continue;
                    btVector3 normalOnB =
                        swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;  // towards A
                    btVector3 j0 = p.m_normalWorldOnB * p.m_appliedImpulse +
                                   p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1 +
                                   p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2;
                    impulse += swapped ? -j0 : j0;
                    Vector3 point =
                        FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                    e.a.collision.contacts.push_back({point, FromBt(normalOnB), p.getDistance(),
                                                      Ref<Collider>(ca), Ref<Collider>(cb)});
                    e.b.collision.contacts.push_back({point, -FromBt(normalOnB), p.getDistance(),
                                                      Ref<Collider>(cb), Ref<Collider>(ca)});
                    AddReceiver(e.a.receivers, &ca->Owner());
                    AddReceiver(e.b.receivers, &cb->Owner());
                }
            }
            if (!e.a.collision.contacts.empty()) {
                if (A->rigidbody)
                    AddReceiver(e.a.receivers, &A->rigidbody->Owner());
                if (B->rigidbody)
                    AddReceiver(e.b.receivers, &B->rigidbody->Owner());
                Vector3 va = VelocityBefore(*A), vb = VelocityBefore(*B);
                e.a.collision.collider = e.a.collision.contacts[0].otherCollider;
                e.a.collision.rigidbody = Ref<Rigidbody>(B->rigidbody);
                e.a.collision.impulse = FromBt(impulse);
                e.a.collision.relativeVelocity = vb - va;
                e.b.collision.collider = e.b.collision.contacts[0].otherCollider;
                e.b.collision.rigidbody = Ref<Rigidbody>(A->rigidbody);
                e.b.collision.impulse = -FromBt(impulse);
                e.b.collision.relativeVelocity = va - vb;
                enters.push_back(std::move(e));
            }
        }
        i = end;
    }
    touching_.swap(touchingNext_);

    // Nothing below touches Bullet's state from its own callbacks: the step is over,
    // and receivers may destroy, re-parent or add bodies freely.
    for (auto& e : enters) {
        Deliver(e.a);
        Deliver(e.b);
    }
}

}  // namespace engine::physics_detail
