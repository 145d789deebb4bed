#include "engine/physics/PhysicsImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BalancedTree.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

namespace {

// Bullet asks this for every child pair of a compound, in steps and in queries:
// the layer matrix and triggers for two colliders, the query's filter for a query shape.
bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* ca = AsCollider(a);
    const Collider* cb = AsCollider(b);
    if (ca && cb)
        return PhysicsImpl::CollidersCollide(*ca, *cb);
    if (cb && a->getUserIndex() == TAG_QUERY)
        return static_cast<const QueryFilter*>(a->getUserPointer())->Accept(cb);
    if (ca && b->getUserIndex() == TAG_QUERY)
        return static_cast<const QueryFilter*>(b->getUserPointer())->Accept(ca);
    return true;
}

constexpr float DEFAULT_FRICTION = 0.6f;

struct Surface {
    float friction = DEFAULT_FRICTION;
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
};

Surface SurfaceOf(const Collider* c) {
    PhysicsMaterial* m = c ? c->SharedMaterial() : nullptr;
    if (!m)
        return {};
    return {m->friction, m->bounciness, m->frictionCombine, m->bounceCombine};
}

// Bullet asks this for every new contact point of our objects: each pair of
// colliders (compound children included) combines their materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const Collider* a = AsCollider(w0->getCollisionShape());
    const Collider* b = AsCollider(w1->getCollisionShape());
    if (!a && !b)
        return false;
    Surface sa = SurfaceOf(a), sb = SurfaceOf(b);
    cp.m_combinedFriction =
        CombineMaterialValues(sa.friction, sa.frictionCombine, sb.friction, sb.frictionCombine);
    cp.m_combinedRestitution =
        CombineMaterialValues(sa.bounciness, sa.bounceCombine, sb.bounciness, sb.bounceCombine);
    return true;
}

// Objects whose colliders all use the default material let Bullet combine (it
// multiplies, so the root of the default gives the default); the others combine
// per contact in CombineMaterials.
void SetMaterialFlags(btCollisionObject& o, bool custom) {
    int flags = o.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    o.setCollisionFlags(custom ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK : flags);
    o.setFriction(std::sqrt(DEFAULT_FRICTION));
    o.setRestitution(0);
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* x = t.Parent(); x; x = x->Parent()) ++d;
    return d;
}

}  // namespace

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b))
        return false;
    // Asked for every pair every step: the object's own flags first, the scene after.
    if (a->getUserIndex() == OBJECT_TRIGGER || b->getUserIndex() == OBJECT_TRIGGER)
        return false;
    if (impl_.AllLayersCollide())
        return true;
    Actor* x = ActorOf(a);
    Actor* y = ActorOf(b);
    if (x && y && x->single && y->single)
        return PhysicsImpl::CollidersCollide(*x->single, *y->single);
    return true;
}

PhysicsImpl::PhysicsImpl()
    : dispatcher_(std::make_unique<FilteringDispatcher>(&config_, *this)),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_,
                                                          &config_)),
      emptyShape_(std::make_unique<btCompoundShape>(false, 0)) {
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    // Six passes over the contacts and joints a step, the common default of game engines;
    // Bullet's own ten made a headless battle 7% dearer with no difference one can see.
    dynamics_->getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
    std::fill(std::begin(collides_), std::end(collides_), ~0u);
    gCompoundChildShapePairCallback = &ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
    gContactAddedCallback = &CombineMaterials;  // only for objects flagged for it: ours
}

PhysicsImpl::~PhysicsImpl() {
    for (Joint* j : joints_) DropConstraint(*j);
    for (auto& a : actors_) {
        TakeOut(*a);
        if (a->rigidbody)
            a->rigidbody->actor_ = nullptr;
        for (Collider* c : a->members)
            if (c)
                Forget(*c);
        if (a->staticCollider)
            Forget(*a->staticCollider);
    }
    actors_.clear();
    dynamics_.reset();
}

bool PhysicsImpl::CollidersCollide(const Collider& a, const Collider& b) {
    if (a.IsTrigger() || b.IsTrigger())
        return false;
    const PhysicsWorld* system = a.system_ ? a.system_ : b.system_;
    if (!system || system->Impl().AllLayersCollide())
        return true;  // asked for every child pair a compound meets: spare the layer look-ups
    return system->Impl().LayersCollide(a.Owner().Layer(), b.Owner().Layer());
}

void PhysicsImpl::SetLayersCollide(int a, int b, bool collide) {
    auto set = [&](int x, int y) {
        if (collide)
            collides_[x] |= 1u << unsigned(y);
        else
            collides_[x] &= ~(1u << unsigned(y));
    };
    set(a, b);
    set(b, a);
    allCollide_ = std::all_of(std::begin(collides_), std::end(collides_),
                              [](uint32_t r) { return r == ~0u; });
    // Pairs filtered (or let through) before keep their contacts until refreshed.
    pairsDirty_ = structureDirty_ = true;
}

int PhysicsImpl::BodyCount() const {
    return int(std::count_if(actors_.begin(), actors_.end(),
                             [](auto& a) { return a->body && a->inWorld; }));
}

int PhysicsImpl::StaticCount() const {
    return int(std::count_if(actors_.begin(), actors_.end(),
                             [](auto& a) { return !a->body && a->inWorld; }));
}

// ---- registration -------------------------------------------------------------

Actor& PhysicsImpl::NewActor() {
    auto a = std::make_unique<Actor>();
    a->slot = actors_.size();
    Actor& ref = *a;
    actors_.push_back(std::move(a));
    return ref;
}

void PhysicsImpl::DestroyActor(Actor& a) {
    TakeOut(a);
    // Listed only while marked dirty: a scene shedding many statics pays no search for each.
    if (a.dirty)
        std::erase(dirtyActors_, &a);
    std::erase(reweigh_, &a);
    if (a.body)
        std::erase(bodies_, &a);
    size_t slot = a.slot;
    std::swap(actors_[slot], actors_.back());
    actors_[slot]->slot = slot;
    actors_.pop_back();
}

void PhysicsImpl::MarkDirty(Actor& a) {
    structureDirty_ = true;
    if (a.dirty)
        return;
    a.dirty = true;
    dirtyActors_.push_back(&a);
}

void PhysicsImpl::WakeAround(const btCollisionObject& o) {
    // Bodies asleep on something that moves or goes away would float: wake them, and
    // restart the clock of those awake, which Bullet could put to sleep in this very step.
    struct Waker final : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (other != self && !other->isStaticOrKinematicObject())
                other->activate(true);
            return true;
        }
    } waker;
    waker.self = &o;
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy)
        return;
    btVector3 slop(0.05f, 0.05f, 0.05f);
    broadphase_.aabbTest(proxy->m_aabbMin - slop, proxy->m_aabbMax + slop, waker);
}

void PhysicsImpl::DropContacts(Actor& a) {
    broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(a.object->getBroadphaseHandle(),
                                                               dispatcher_.get());
}

void PhysicsImpl::TakeOut(Actor& a) {
    if (!a.inWorld)
        return;
    WakeAround(*a.object);
    if (a.body)
        dynamics_->removeRigidBody(a.body);
    else
        dynamics_->removeCollisionObject(a.object.get());
    a.inWorld = false;
    layers_.Invalidate();
}

void PhysicsImpl::MarkOwnerDirty(Collider& c) {
    structureDirty_ = true;
    if (c.ownerDirty_)
        return;
    c.ownerDirty_ = true;
    dirtyColliders_.emplace_back(&c);
}

void PhysicsImpl::AddCollider(Collider& c) {
    MarkOwnerDirty(c);
}

void PhysicsImpl::RemoveCollider(Collider& c) {
    if (c.actor_)
        Detach(c);
    c.ownerDirty_ = false;
}

void PhysicsImpl::ColliderChanged(Collider& c) {
    if (c.actor_) {
        // Out of the world at once: nothing may touch the old shape any more.
        TakeOut(*c.actor_);
        MarkDirty(*c.actor_);
    }
}

void PhysicsImpl::Forget(Collider& c) {
    c.actor_ = nullptr;
    c.memberSlot_ = c.childSlot_ = c.linkSlot_ = -1;
}

void PhysicsImpl::Detach(Collider& c) {
    Actor& a = *c.actor_;
    const int member = c.memberSlot_, link = c.linkSlot_, child = c.childSlot_;
    Forget(c);
    if (a.staticCollider == &c) {
        DestroyActor(a);
        return;
    }
    // By slot, not by search: regrouping moves thousands of pieces out of one body at once.
    if (member >= 0)
        a.members[size_t(member)] = nullptr;
    if (link >= 0) {
        a.links[size_t(link)] = a.links.back();
        a.links.pop_back();
        if (size_t(link) < a.links.size())
            a.links[size_t(link)].collider->linkSlot_ = link;
    }
    const bool listed =
        child >= 0 && size_t(child) < a.children.size() && a.children[size_t(child)] == &c;
    if (a.inWorld && a.compound && !a.single && listed) {
        // Out of the compound in place (Bullet moves the last child into the hole,
        // and so do we): queries stay cheap while a wall loses piece after piece.
        a.compound->removeChildShapeByIndex(child);
        a.children[size_t(child)] = a.children.back();
        a.children.pop_back();
        if (size_t(child) < a.children.size())
            a.children[size_t(child)]->childSlot_ = child;
        a.compound->recalculateLocalAabb();
        dynamics_->updateSingleAabb(a.object.get());
        WakeAround(*a.object);
        layers_.Invalidate();
        if (!a.reweigh) {
            a.reweigh = true;
            reweigh_.push_back(&a);
        }
        return;
    }
    TakeOut(a);
    if (listed)
        a.children[size_t(child)] = nullptr;
    if (a.single == &c)
        a.single = nullptr;
    MarkDirty(a);
}

Rigidbody* PhysicsImpl::FindBody(const Collider& c) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        auto it = bodyByObject_.find(&t->Owner());
        if (it != bodyByObject_.end())
            return it->second;
    }
    return nullptr;
}

void PhysicsImpl::Resolve(Collider& c) {
    Rigidbody* rb = FindBody(c);
    if (Actor* current = c.actor_) {
        bool same = rb ? current->rigidbody == rb : current->staticCollider == &c;
        if (same) {
            TakeOut(*current);
            MarkDirty(*current);
            return;
        }
        Detach(c);
    }
    if (rb) {
        Actor& a = *rb->actor_;
        c.memberSlot_ = int(a.members.size());
        a.members.push_back(&c);
        c.actor_ = &a;
        TakeOut(a);
        MarkDirty(a);
    } else {
        Actor& a = NewActor();
        a.staticCollider = &c;
        a.transform = &c.GetTransform();
        a.object = std::make_unique<btCollisionObject>();
        a.object->setUserPointer(&a);
        c.actor_ = &a;
        MarkDirty(a);
    }
}

void PhysicsImpl::AddBody(Rigidbody& rb) {
    if (bodyByObject_.count(&rb.Owner())) {
        Log::Error("'" + rb.Owner().Name() +
                   "' already has a Rigidbody; the second one is ignored");
        return;
    }
    Actor& a = NewActor();
    a.rigidbody = &rb;
    a.transform = &rb.GetTransform();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, emptyShape_.get(),
                                                  btVector3(1, 1, 1));
    auto body = std::make_unique<btRigidBody>(info);
    a.body = body.get();
    a.object = std::move(body);
    a.object->setUserPointer(&a);
    a.body->setLinearVelocity(ToBt(rb.velocity_));
    a.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    rb.actor_ = &a;
    bodyByObject_[&rb.Owner()] = &rb;
    bodies_.push_back(&a);
    orderDirty_ = true;
    MarkDirty(a);
    // Colliders below may now belong to this body rather than a static or an outer body.
    for (Collider* c : rb.Owner().GetComponentsInChildren<Collider>())
        if (c->system_)
            MarkOwnerDirty(*c);
}

void PhysicsImpl::RemoveBody(Rigidbody& rb) {
    Actor* a = rb.actor_;
    if (!a)
        return;
    // Kept for when it comes back; a kinematic body's moves end here.
    rb.velocity_ = rb.isKinematic_ ? Vector3(0) : FromBt(a->body->getLinearVelocity());
    rb.angularVelocity_ = rb.isKinematic_ ? Vector3(0) : FromBt(a->body->getAngularVelocity());
    TakeOut(*a);
    DropJointsOf(a->body);
    for (Collider* c : a->members) {
        if (!c)
            continue;
        Forget(*c);
        MarkOwnerDirty(*c);
    }
    rb.actor_ = nullptr;
    bodyByObject_.erase(&rb.Owner());
    DestroyActor(*a);
}

void PhysicsImpl::BodyChanged(Rigidbody& rb) {
    if (rb.actor_) {
        TakeOut(*rb.actor_);
        MarkDirty(*rb.actor_);
    }
}

void PhysicsImpl::BodyMoved(Rigidbody& rb) {
    if (rb.actor_)
        orderDirty_ = structureDirty_ = true;
}

// ---- building -----------------------------------------------------------------

void PhysicsImpl::SyncStructure(bool forQuery) {
    if (!structureDirty_ && (forQuery || reweigh_.empty()))
        return;
    structureDirty_ = false;
    if (pairsDirty_) {
        pairsDirty_ = false;
        for (auto& a : actors_)
            if (a->inWorld)
                DropContacts(*a);
    }
    auto colliders = std::move(dirtyColliders_);
    dirtyColliders_.clear();
    for (auto& ref : colliders) {
        Collider* c = ref.Get();
        if (!c || !c->system_ || !c->ownerDirty_)
            continue;
        c->ownerDirty_ = false;
        Resolve(*c);
    }
    if (!forQuery) {
        // Bodies that only lost pieces get their mass and centre recomputed before stepping.
        for (Actor* a : reweigh_)
            if (a->reweigh)
                MarkDirty(*a);
        reweigh_.clear();
    }
    auto actors = std::move(dirtyActors_);
    dirtyActors_.clear();
    for (Actor* a : actors)
        if (a->dirty)
            Rebuild(*a);
    if (orderDirty_) {
        orderDirty_ = false;
        for (Actor* a : bodies_) a->depth = Depth(a->rigidbody->GetTransform());
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](Actor* x, Actor* y) { return x->depth < y->depth; });
    }
    BuildJoints();
}

void PhysicsImpl::SyncBody(const Rigidbody& rb) {
    SyncStructure(true);
    if (Actor* a = rb.actor_; a && a->reweigh) {
        MarkDirty(*a);
        SyncStructure(true);
    }
}

void PhysicsImpl::Rebuild(Actor& a) {
    a.dirty = false;
    a.reweigh = false;
    TakeOut(a);
    if (a.staticCollider)
        RebuildStatic(a);
    else
        RebuildBody(a);
}

void PhysicsImpl::EnsureShape(Collider& c, const Vector3& scale) {
    if (c.shape_ && !c.shapeDirty_ && !ScaleChanged(c.shapeScale_, scale))
        return;
    c.shape_ = c.MakeShape(scale);
    c.shape_->setUserPointer(&c);
    c.shape_->setUserIndex(TAG_COLLIDER);
    c.shapeScale_ = scale;
    c.shapeDirty_ = false;
}

void PhysicsImpl::RebuildStatic(Actor& a) {
    Collider& c = *a.staticCollider;
    Transform& t = c.GetTransform();
    Vector3 scale = t.LossyScale();
    EnsureShape(c, scale);
    const Matrix4& world = t.LocalToWorldMatrix();
    btCollisionObject& o = *a.object;
    o.setCollisionShape(c.shape_.get());
    SetMaterialFlags(o, c.SharedMaterial() != nullptr);
    o.setWorldTransform(StaticPose(c, world, scale));
    a.single = &c;
    a.children.assign(1, &c);
    c.childSlot_ = 0;
    c.syncedLayer_ = c.Owner().Layer();  // a new object has no contacts to drop
    o.setUserIndex(c.IsTrigger() ? OBJECT_TRIGGER : 0);
    a.synced = world;
    a.syncedScale = scale;
    dynamics_->addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    a.inWorld = true;
    layers_.Invalidate();
}

void PhysicsImpl::RebuildBody(Actor& a) {
    Rigidbody& rb = *a.rigidbody;
    Transform& bt = rb.GetTransform();
    const Matrix4 bodyWorld = bt.LocalToWorldMatrix();
    const Vector3 position(bodyWorld[3]);
    const Quaternion rotation = bt.Rotation();
    const Matrix4 invFrame =
        glm::inverse(glm::translate(Matrix4(1), position) * glm::mat4_cast(rotation));

    a.children.clear();
    a.links.clear();
    a.single = nullptr;
    std::erase(a.members, nullptr);
    for (size_t i = 0; i < a.members.size(); ++i) a.members[i]->memberSlot_ = int(i);
    struct Part {
        Collider* c;
        btTransform local;
        float volume;
    };
    std::vector<Part> parts;
    parts.reserve(a.members.size());
    float totalVolume = 0;
    for (Collider* c : a.members) {
        Transform& ct = c->GetTransform();
        Matrix4 rel = invFrame * ct.LocalToWorldMatrix();
        const Vector3 cx = rel[0], cy = rel[1], cz = rel[2];
        const Vector3 s = Vector3{glm::length(cx), glm::length(cy), glm::length(cz)};
        const Vector3 safe = glm::max(s, Vector3(1e-6f));
        const glm::mat3 basis = glm::mat3{cx / safe.x, cy / safe.y, cz / safe.z};
        Quaternion r = glm::normalize(glm::quat_cast(basis));
        const Vector3 p = rel[3];
        EnsureShape(*c, s);
        float volume = c->IsTrigger() ? 0.0f : c->Volume(s);
        totalVolume += volume;
        parts.push_back({c, Pose(p + r * (c->Center() * s), r), volume});
        c->linkSlot_ = -1;
        c->syncedLayer_ = c->Owner().Layer();  // out of the world: no contacts to drop
        if (&ct != &bt) {
            c->linkSlot_ = int(a.links.size());
            a.links.push_back({c, &ct, Chain(ct, bt), ct.LocalToWorldMatrix()});
        }
    }

    const float mass = std::max(rb.mass_, 1e-7f);
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(1, 1, 1);
    btCollisionShape* shape = nullptr;
    bool fast = parts.size() == 1 && &parts[0].c->GetTransform() == &bt &&
                parts[0].c->AxisAligned() && !rb.customCenterOfMass_;
    std::unique_ptr<BalancedCompound> compound;
    if (fast) {
        // One collider on the body's own object: its own shape, no compound in between
        // (the common case). Its centre is the centre of mass, as a compound of one puts
        // it; a compound against a castle's compound would cost a pass over child pairs.
        shape = parts[0].c->shape_.get();
        principal.setOrigin(parts[0].local.getOrigin());
        a.single = parts[0].c;
        a.children.assign(1, parts[0].c);
        parts[0].c->childSlot_ = 0;
        if (parts[0].volume > 0)
            shape->calculateLocalInertia(mass, inertia);
    } else {
        // Its AABB tree comes once the children are in place (below).
        compound = std::make_unique<BalancedCompound>(int(parts.size()));
        for (auto& part : parts) {
            compound->addChildShape(part.local, part.c->shape_.get());
            part.c->childSlot_ = int(a.children.size());
            a.children.push_back(part.c);
        }
        if (totalVolume > 0) {
            std::vector<btScalar> masses;
            masses.reserve(parts.size());
            for (auto& part : parts) masses.push_back(mass * part.volume / totalVolume);
            compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        }
        if (rb.customCenterOfMass_) {
            principal.setRotation(btQuaternion::getIdentity());
            principal.setOrigin(ToBt(*rb.customCenterOfMass_));
        }
        btTransform inv = principal.inverse();
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            compound->updateChildTransform(i, inv * compound->getChildTransform(i), false);
        // Built before the shift, the tree would take every child out and in again.
        compound->BuildTree();
        compound->recalculateLocalAabb();
        shape = compound.get();
    }

    btRigidBody& b = *a.body;
    b.setCollisionShape(shape);
    b.setUserIndex(a.single && a.single->IsTrigger() ? OBJECT_TRIGGER : 0);
    a.compound = std::move(compound);
    a.principal = principal;
    a.principalInverse = principal.inverse();

    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic_) {
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Awake only while it moves (SyncTransforms wakes it): an awake kinematic body
        // wakes every body touching it each step, so nothing resting on a castle could sleep.
        b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    } else {
        b.setMassProps(mass, inertia);
        b.setCollisionFlags(flags);
        if (b.getActivationState() == DISABLE_DEACTIVATION)
            b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    // Bullet damps by (1 - d) per second; drag d' per second loses e^-d'.
    b.setDamping(1.0f - std::exp(-std::max(rb.drag_, 0.0f)),
                 1.0f - std::exp(-std::max(rb.angularDrag_, 0.0f)));
    b.setAngularFactor(rb.freezeRotation_ ? 0 : 1);
    if (rb.freezeRotation_)
        b.setAngularVelocity(btVector3(0, 0, 0));
    b.setFlags(rb.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    if (!rb.useGravity_)
        b.setGravity(btVector3(0, 0, 0));
    SetMaterialFlags(b, std::any_of(a.children.begin(), a.children.end(),
                                    [](Collider* c) { return c->SharedMaterial() != nullptr; }));
    b.updateInertiaTensor();
    b.setCenterOfMassTransform(Pose(position, rotation) * principal);
    b.setInterpolationWorldTransform(b.getWorldTransform());

    a.synced = bodyWorld;
    a.linksBody = bodyWorld;
    a.syncedScale = bt.LossyScale();
    a.depth = Depth(bt);
    orderDirty_ = true;
    if (rb.isKinematic_)
        dynamics_->addRigidBody(&b, btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    else
        dynamics_->addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    a.inWorld = true;
    layers_.Invalidate();
    DropJointsOf(&b);
}

}  // namespace engine::physics_detail
