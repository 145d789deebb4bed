#include "engine/physics/PhysicsImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

namespace {

const Collider* AsCollider(const btCollisionShape* s) {
    return s->getUserIndex() == TAG_COLLIDER ? static_cast<const Collider*>(s->getUserPointer())
                                             : nullptr;
}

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

void MaterialOf(const Collider* c, btScalar& friction, btScalar& restitution) {
    PhysicsMaterial* m = c ? c->SharedMaterial() : nullptr;
    friction = m ? m->friction : DEFAULT_FRICTION;
    restitution = m ? m->bounciness : 0.0f;
}

// Bullet asks this for every new contact point of our objects: each pair of
// colliders (compound children included) averages their materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const Collider* a = AsCollider(w0->getCollisionShape());
    const Collider* b = AsCollider(w1->getCollisionShape());
    if (!a && !b)
        return false;
    btScalar fa, ra, fb, rb;
    MaterialOf(a, fa, ra);
    MaterialOf(b, fb, rb);
    cp.m_combinedFriction = (fa + fb) * 0.5f;
    cp.m_combinedRestitution = (ra + rb) * 0.5f;
    return true;
}

// Objects whose colliders all use the default material let Bullet combine (it
// multiplies, so the root of the default gives the default); the others average
// per contact in CombineMaterials.
void SetMaterialFlags(btCollisionObject& o, bool custom) {
    int flags = o.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    o.setCollisionFlags(custom ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK : flags);
    o.setFriction(std::sqrt(DEFAULT_FRICTION));
    o.setRestitution(0);
}

Matrix4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(Matrix4(1), t.LocalScale());
}

// The product of local matrices from `t` up to (not including) `top`.
Matrix4 Chain(const Transform& t, const Transform& top) {
    Matrix4 m(1);
    for (const Transform* x = &t; x && x != &top; x = x->Parent()) m = LocalMatrix(*x) * m;
    return m;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* x = t.Parent(); x; x = x->Parent()) ++d;
    return d;
}

Actor* ActorOf(const btCollisionObject* o) {
    return static_cast<Actor*>(o->getUserPointer());
}

bool AcceptActor(const QueryFilter& f, const btBroadphaseProxy* proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Actor* a = ActorOf(o);
    if (!a)
        return false;
    if (a->single)
        return f.Accept(a->single);
    return !a->children.empty();
}

}  // namespace

// Applies the layer matrix and triggers to pairs of single-shape objects;
// compound children go through ChildPairFilter.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, const PhysicsImpl& impl)
        : btCollisionDispatcher(config), impl_(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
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

private:
    const PhysicsImpl& impl_;
};

PhysicsImpl::PhysicsImpl(World& world, PhysicsWorld& owner)
    : world_(world),
      owner_(owner),
      dispatcher_(std::make_unique<FilteringDispatcher>(&config_, *this)),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_,
                                                          &config_)),
      emptyShape_(std::make_unique<btCompoundShape>(false, 0)) {
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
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
        for (Collider* c : a->members) c->actor_ = nullptr;
        if (a->staticCollider)
            a->staticCollider->actor_ = nullptr;
    }
    actors_.clear();
    dynamics_.reset();
}

bool PhysicsImpl::CollidersCollide(const Collider& a, const Collider& b) {
    if (a.IsTrigger() || b.IsTrigger())
        return false;
    const PhysicsWorld* system = a.system_ ? a.system_ : b.system_;
    return !system || system->Impl().LayersCollide(a.Owner().Layer(), b.Owner().Layer());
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
    a->id = nextActorId_++;
    a->slot = actors_.size();
    Actor& ref = *a;
    actors_.push_back(std::move(a));
    return ref;
}

void PhysicsImpl::DestroyActor(Actor& a) {
    TakeOut(a);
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
    // Bodies asleep on something that moves or goes away would float: wake them.
    struct Waker final : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (other != self && !other->isStaticOrKinematicObject() &&
                other->getActivationState() == ISLAND_SLEEPING)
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

void PhysicsImpl::TakeOut(Actor& a) {
    if (!a.inWorld)
        return;
    WakeAround(*a.object);
    if (a.body)
        dynamics_->removeRigidBody(a.body);
    else
        dynamics_->removeCollisionObject(a.object.get());
    a.inWorld = false;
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

void PhysicsImpl::Detach(Collider& c) {
    Actor& a = *c.actor_;
    c.actor_ = nullptr;
    if (a.staticCollider == &c) {
        DestroyActor(a);
        return;
    }
    std::erase(a.members, &c);
    std::erase_if(a.links, [&](auto& l) { return l.collider == &c; });
    auto child = std::find(a.children.begin(), a.children.end(), &c);
    if (a.inWorld && a.compound && !a.single && child != a.children.end()) {
        // Out of the compound in place (Bullet moves the last child into the hole,
        // and so do we): queries stay cheap while a wall loses piece after piece.
        int index = int(child - a.children.begin());
        a.compound->removeChildShapeByIndex(index);
        a.children[size_t(index)] = a.children.back();
        a.children.pop_back();
        a.compound->recalculateLocalAabb();
        dynamics_->updateSingleAabb(a.object.get());
        WakeAround(*a.object);
        if (!a.reweigh) {
            a.reweigh = true;
            reweigh_.push_back(&a);
        }
        return;
    }
    TakeOut(a);
    std::replace(a.children.begin(), a.children.end(), &c, static_cast<Collider*>(nullptr));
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
    rb.velocity_ = FromBt(a->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(a->body->getAngularVelocity());
    TakeOut(*a);
    DropJointsOf(a->body);
    for (Collider* c : a->members) {
        c->actor_ = nullptr;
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
                broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(
                    a->object->getBroadphaseHandle(), dispatcher_.get());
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
    if (c.shape_ && !c.shapeDirty_ && c.shapeScale_ == scale)
        return;
    c.shape_ = c.MakeShape(scale);
    c.shape_->setUserPointer(&c);
    c.shape_->setUserIndex(TAG_COLLIDER);
    c.shapeScale_ = scale;
    c.shapeDirty_ = false;
}

namespace {
btTransform StaticPose(const Collider& c, const Matrix4& world, const Vector3& scale) {
    Quaternion r = c.GetTransform().Rotation();
    Vector3 p = Vector3(world[3]) + r * (c.Center() * scale);
    return Pose(p, r);
}
}  // namespace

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
    o.setUserIndex(c.IsTrigger() ? OBJECT_TRIGGER : 0);
    a.synced = world;
    a.syncedScale = scale;
    dynamics_->addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    a.inWorld = true;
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
        if (&ct != &bt)
            a.links.push_back({c, Chain(ct, bt)});
    }

    const float mass = std::max(rb.mass_, 1e-7f);
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(1, 1, 1);
    btCollisionShape* shape = nullptr;
    bool fast = parts.size() == 1 && &parts[0].c->GetTransform() == &bt &&
                parts[0].c->Center() == Vector3(0) && parts[0].c->AxisAligned() &&
                !rb.customCenterOfMass_;
    std::unique_ptr<btCompoundShape> compound;
    if (fast) {
        // One centred collider: its own shape, no compound in between (the common case).
        shape = parts[0].c->shape_.get();
        a.single = parts[0].c;
        a.children.assign(1, parts[0].c);
        if (parts[0].volume > 0)
            shape->calculateLocalInertia(mass, inertia);
    } else {
        compound = std::make_unique<btCompoundShape>(true, int(parts.size()));
        for (auto& part : parts) {
            compound->addChildShape(part.local, part.c->shape_.get());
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
        b.forceActivationState(DISABLE_DEACTIVATION);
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
    b.setFlags(rb.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    if (!rb.useGravity_)
        b.setGravity(btVector3(0, 0, 0));
    SetMaterialFlags(b, std::any_of(a.children.begin(), a.children.end(),
                                    [](Collider* c) { return c->SharedMaterial() != nullptr; }));
    b.updateInertiaTensor();
    b.setCenterOfMassTransform(Pose(position, rotation) * principal);
    b.setInterpolationWorldTransform(b.getWorldTransform());

    a.synced = bodyWorld;
    a.syncedScale = bt.LossyScale();
    a.depth = Depth(bt);
    orderDirty_ = true;
    if (rb.isKinematic_)
        dynamics_->addRigidBody(&b, btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    else
        dynamics_->addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    a.inWorld = true;
    DropJointsOf(&b);
}

// ---- joints -------------------------------------------------------------------

void PhysicsImpl::AddJoint(Joint& j) {
    joints_.push_back(&j);
    JointChanged(j);
}

void PhysicsImpl::RemoveJoint(Joint& j) {
    DropConstraint(j);
    std::erase(joints_, &j);
}

void PhysicsImpl::JointChanged(Joint& j) {
    j.dirty_ = true;
    jointsDirty_ = structureDirty_ = true;
}

void PhysicsImpl::DropConstraint(Joint& j) {
    if (!j.constraint_)
        return;
    dynamics_->removeConstraint(j.constraint_);
    delete j.constraint_;
    j.constraint_ = nullptr;
}

void PhysicsImpl::DropJointsOf(const btRigidBody* body) {
    for (Joint* j : joints_) {
        btTypedConstraint* c = j->constraint_;
        if (c && (&c->getRigidBodyA() == body || &c->getRigidBodyB() == body)) {
            DropConstraint(*j);
            JointChanged(*j);
        }
    }
}

void PhysicsImpl::BuildJoints() {
    if (!jointsDirty_)
        return;
    jointsDirty_ = false;
    for (Joint* j : joints_)
        if (j->dirty_)
            BuildJoint(*j);
}

void PhysicsImpl::BuildJoint(Joint& j) {
    DropConstraint(j);
    j.dirty_ = false;
    auto it = bodyByObject_.find(&j.Owner());
    Actor* a = it != bodyByObject_.end() ? it->second->actor_ : nullptr;
    if (!a || !a->inWorld) {
        Log::Warning("The joint on '" + j.Owner().Name() +
                     "' needs an enabled Rigidbody on the same object");
        return;
    }
    Rigidbody* other = j.connectedBody_.Get();
    Actor* b = other && other->actor_ && other->actor_->inWorld ? other->actor_ : nullptr;
    if (b == a)
        b = nullptr;

    Transform& t = j.GetTransform();
    Vector3 p = t.TransformPoint(j.anchor_);
    Vector3 x = t.TransformDirection(j.axis_);
    x = glm::length(x) > 1e-6f ? glm::normalize(x) : Vector3(1, 0, 0);
    Vector3 second = j.SecondAxis();
    Vector3 y = glm::length(second) > 1e-6f ? t.TransformDirection(second) : Vector3(0);
    y -= x * glm::dot(x, y);
    if (glm::length(y) < 1e-4f) {
        y = glm::cross(x, std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
        y -= x * glm::dot(x, y);
    }
    y = glm::normalize(y);
    Vector3 z = glm::cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform frame(basis, ToBt(p));

    btTransform frameA = a->body->getWorldTransform().inverse() * frame;
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    btTransform frameB = b ? b->body->getWorldTransform().inverse() * frame : frame;
    j.constraint_ = j.Make(*a->body, bodyB, frameA, frameB);
    dynamics_->addConstraint(j.constraint_, !j.enableCollision_);
}

// ---- stepping -----------------------------------------------------------------

bool PhysicsImpl::LayersMoved(const Actor& a) {
    bool moved = false;
    for (Collider* c : a.children) {
        if (!c)
            continue;
        int layer = c->Owner().Layer();
        if (layer != c->syncedLayer_) {
            c->syncedLayer_ = layer;
            moved = true;
        }
    }
    return moved;
}

void PhysicsImpl::SyncTransforms() {
    SyncStructure();
    for (size_t i = 0; i < actors_.size(); ++i) {
        Actor& a = *actors_[i];
        if (!a.inWorld)
            continue;
        // With some layers kept apart, a collider that changed layer drops its
        // contacts: Bullet would otherwise keep solving the old points of a pair it
        // no longer lets collide.
        if (!allCollide_ && LayersMoved(a))
            broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(
                a.object->getBroadphaseHandle(), dispatcher_.get());
        if (Collider* c = a.staticCollider) {
            Transform& t = *a.transform;
            const Matrix4& m = t.LocalToWorldMatrix();
            if (m == a.synced)
                continue;
            Vector3 scale = t.LossyScale();
            if (scale != a.syncedScale) {
                Rebuild(a);
                continue;
            }
            WakeAround(*a.object);
            a.object->setWorldTransform(StaticPose(*c, m, scale));
            dynamics_->updateSingleAabb(a.object.get());
            a.synced = m;
            continue;
        }
        Rigidbody& rb = *a.rigidbody;
        Transform& t = *a.transform;
        bool relinked = false;
        for (auto& link : a.links)
            if (Chain(link.collider->GetTransform(), t) != link.chain) {
                relinked = true;
                break;
            }
        if (relinked) {
            Rebuild(a);
        } else {
            const Matrix4& m = t.LocalToWorldMatrix();
            if (m != a.synced) {
                if (t.LossyScale() != a.syncedScale) {
                    Rebuild(a);
                } else {
                    btTransform pose = Pose(Vector3(m[3]), t.Rotation()) * a.principal;
                    if (rb.isKinematic_) {
                        a.body->setWorldTransform(
                            pose);  // Bullet derives the push velocity from the move
                    } else {
                        a.body->setCenterOfMassTransform(pose);
                        a.body->activate(true);
                    }
                    a.synced = m;
                }
            }
        }
        if (a.movePosition || a.moveRotation) {
            Vector3 p = a.movePosition.value_or(t.Position());
            Quaternion q = a.moveRotation.value_or(t.Rotation());
            btTransform pose = Pose(p, q) * a.principal;
            if (rb.isKinematic_) {
                a.body->setWorldTransform(pose);
            } else {
                a.body->setCenterOfMassTransform(pose);
                a.body->activate(true);
                t.SetPositionAndRotation(p, q);
                a.synced = t.LocalToWorldMatrix();
                a.movePosition.reset();
                a.moveRotation.reset();
            }
        }
        a.preVelocity = a.body->getLinearVelocity();
    }
    BuildJoints();
}

void PhysicsImpl::Step(float dt) {
    if (dt <= 0)
        return;
    lastStep_ = dt;
    SyncTransforms();
    dynamics_->stepSimulation(dt, 0);
    WriteBack();
    ReportContacts();
}

void PhysicsImpl::WriteBack() {
    for (Actor* a : bodies_) {
        if (!a->inWorld)
            continue;
        Rigidbody& rb = *a->rigidbody;
        btRigidBody& b = *a->body;
        if (rb.isKinematic_) {
            if (a->movePosition || a->moveRotation) {
                btTransform w = b.getWorldTransform() * a->principalInverse;
                a->transform->SetPositionAndRotation(FromBt(w.getOrigin()),
                                                     FromBt(w.getRotation()));
                a->movePosition.reset();
                a->moveRotation.reset();
                a->written = true;
            }
            continue;
        }
        if (!b.isActive())
            continue;
        const btVector3& w = b.getAngularVelocity();
        btScalar max = rb.maxAngularVelocity_;
        if (w.length2() > max * max)
            b.setAngularVelocity(w * (max / w.length()));
        btTransform pose = b.getWorldTransform() * a->principalInverse;
        a->transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        a->written = true;
    }
    // Read back after all writes: children's poses depend on their parents'.
    for (Actor* a : bodies_)
        if (a->written) {
            a->written = false;
            a->synced = a->transform->LocalToWorldMatrix();
        }
}

namespace {

uint64_t PairKey(uint32_t x, uint32_t y) {
    return x < y ? (uint64_t(x) << 32 | y) : (uint64_t(y) << 32 | x);
}

struct Side {
    Ref<Rigidbody> body;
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

void PhysicsImpl::ReportContacts() {
    pairScratch_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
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
            btPersistentManifold* m =
                dispatcher_->getManifoldByIndexInternal(pairScratch_[r].manifold);
            for (int k = 0; k < m->getNumContacts() && !penetrating; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                penetrating = p.getDistance() <= 0 || p.getAppliedImpulse() > 0;
            }
        }
        if (was || penetrating)
            touchingNext_.push_back(key);
        if (!was && penetrating) {
            // A contact began: gather every manifold of the pair, seen from the first body.
            btPersistentManifold* first =
                dispatcher_->getManifoldByIndexInternal(pairScratch_[i].manifold);
            Actor* A = ActorOf(first->getBody0());
            Actor* B = ActorOf(first->getBody1());
            Enter e;
            btVector3 impulse(0, 0, 0);
            for (size_t r = i; r < end; ++r) {
                btPersistentManifold* m =
                    dispatcher_->getManifoldByIndexInternal(pairScratch_[r].manifold);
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

// ---- queries ------------------------------------------------------------------

namespace {

struct NearestRay final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptActor(filter, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        Actor* a = ActorOf(r.m_collisionObject);
        Collider* c = a->Child(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!filter.Accept(c))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

template <class Entry>
struct AllRays final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    std::vector<Entry>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptActor(filter, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        Actor* a = ActorOf(r.m_collisionObject);
        Collider* c = a->Child(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!filter.Accept(c))
            return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        out->push_back({r.m_hitFraction, c, r.m_collisionObject, n});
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
    AllRays<RayEntry> cb;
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
    shape.setUserIndex(TAG_QUERY);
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
    return all ? int(all->size()) : cb.count;
}

}  // namespace engine::physics_detail
