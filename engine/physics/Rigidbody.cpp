/*
 * Keeps a body's settings in its own fields and its motion in the Bullet body, once one exists.
 * Setters store the value and call Changed, which passes the body to the physics system's
 * BodyChanged. Velocity and force calls act on the Bullet body directly, or on the stored
 * velocities while there is none. Calls that depend on the centre of mass or the inertia go
 * through Built first, so pending collider and setting changes are taken in before the numbers are
 * used.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::Actor;
using physics_detail::FromBt;
using physics_detail::ToBt;

// The velocities, system_ and actor_ are left at their defaults, so the copy starts at rest and
// joins the simulation through its own OnEnable.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable<Rigidbody, Component>(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      freezeRotation_(other.freezeRotation_),
      customCenterOfMass_(other.customCenterOfMass_) {}

// OnDisable clears system_, so this removal runs just for a body destroyed while still registered.
Rigidbody::~Rigidbody() {
    if (system_)
        system_->Impl().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    system_ = &GetWorld().System<PhysicsWorld>();
    system_->Impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (system_)
        system_->Impl().RemoveBody(*this);
    system_ = nullptr;
}

void Rigidbody::OnTransformParentChanged() {
    if (system_)
        system_->Impl().BodyMoved(*this);
}

void Rigidbody::Changed() {
    if (system_)
        system_->Impl().BodyChanged(*this);
}

// system_ is used without a check: actor_ may be set only while system_ is. Callers should fetch
// the body here, not from actor_, when they read inertia or mass centre.
Actor* Rigidbody::Built() const {
    if (!actor_)
        return nullptr;
    system_->Impl().SyncBody(*this);
    return actor_;
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps force / mass_ in AddForce from dividing by zero: SetMass(0) stores 1e-7.
    mass_ = std::max(mass, 1e-7f);
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    if (kinematic) {
        // A kinematic body moves only as it is moved; the fall it was in is over.
        velocity_ = angularVelocity_ = Vector3(0);
        // Velocity() reads the Bullet body when there is one, so clearing the fields alone would
        // leave the old motion visible.
        if (actor_) {
            actor_->body->setLinearVelocity(btVector3(0, 0, 0));
            actor_->body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == useGravity_)
        return;
    useGravity_ = useGravity;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    Changed();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // A negative limit becomes 0, which makes SetAngularVelocity scale any spin down to nothing.
    // The current spin is not touched here.
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
}

Vector3 Rigidbody::Velocity() const {
    return actor_ ? FromBt(actor_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (isKinematic_)
        return;  // its motion is its moves
    if (!actor_) {
        velocity_ = velocity;
        return;
    }
    actor_->body->setLinearVelocity(ToBt(velocity));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the new
    // motion would not start.
    actor_->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return actor_ ? FromBt(actor_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (isKinematic_)
        return;
    Vector3 clamped = w;
    float len = glm::length(w);
    // Shortens the vector but keeps its axis: (0, 0, 14) with a limit of 7 is scaled by 0.5 to (0,
    // 0, 7). len is above a limit of at least 0 here, so the division is sound.
    if (len > maxAngularVelocity_)
        clamped = w * (maxAngularVelocity_ / len);
    if (!actor_) {
        angularVelocity_ = clamped;
        return;
    }
    actor_->body->setAngularVelocity(ToBt(clamped));
    actor_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Adds the turning part, spin cross offset: a spin of (0, 0, 2) at offset (3, 0, 0) adds (0,
    // 6, 0).
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_)
        return;
    // Without a body there is no step for a continuous force to act over, so Force and
    // Acceleration are dropped; the instant modes change the stored velocity.
    if (!actor_) {
        if (mode == ForceMode::Impulse)
            velocity_ += force / mass_;
        if (mode == ForceMode::VelocityChange)
            velocity_ += force;
        return;
    }
    btRigidBody& b = *actor_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides the force by the mass, so multiplying by it first makes the
            // acceleration the same for any mass.
            b.applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            // Written straight to the velocity, so Velocity() shows it at once: an impulse of 10
            // on mass 2 adds 5.
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force / mass_));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(GetTransform().Rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_)
        return;
    Actor* a = Built();
    // With no body there is no inertia to turn a torque into spin, so just VelocityChange can be
    // kept.
    if (!a) {
        if (mode == ForceMode::VelocityChange)
            angularVelocity_ += torque;
        return;
    }
    btRigidBody& b = *a->body;
    btVector3 t = ToBt(torque);
    // Bullet stores the inverse world inertia; inverting it back gives the tensor that turns an
    // angular acceleration into the torque producing it.
    btMatrix3x3 inertia = b.getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b.applyTorque(inertia * t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(GetTransform().Rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    if (isKinematic_)
        return;
    Actor* a = Built();
    if (!a)
        return AddForce(force, mode);
    btRigidBody& b = *a->body;
    // Bullet wants the offset from the centre of mass in world axes, not the world point itself.
    btVector3 rel = ToBt(worldPoint - WorldCenterOfMass());
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(ToBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            // Impulse is mass times velocity change: 3 on mass 2 gives an impulse of 6, and the
            // centre gains 3. The spin gained still depends on the inertia.
            b.applyImpulse(ToBt(force * mass_), rel);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic_)
        return;
    Actor* a = Built();
    // The point of the body nearest to the blast: on its colliders, or its centre of mass without
    // any.
    Vector3 point = WorldCenterOfMass();
    if (a && !a->members.empty()) {
        // Starting at infinity lets the first solid collider win; if all are triggers, the centre
        // of mass stays the point.
        float best = std::numeric_limits<float>::infinity();
        for (Collider* c : a->members) {
            if (!c || c->IsTrigger())
                continue;
            Vector3 p = c->ClosestPoint(position);
            float d = glm::length(p - position);
            if (d < best) {
                best = d;
                point = p;
            }
        }
    }
    float distance = glm::length(point - position);
    if (radius > 0 && distance > radius)
        return;
    // With force 100 and radius 10, a point 4 away gets 60, and one at the edge gets 0.
    float magnitude = radius > 0 ? force * (1.0f - distance / radius) : force;
    // Lowering the origin tilts the push upwards: a blast at the origin with modifier 1 pushes a
    // point at (1, 0, 0) along (1, 1, 0). The fall-off still uses the real position.
    Vector3 from = position - Vector3(0, upwardsModifier, 0);
    Vector3 direction = point - from;
    // Normalising a zero-length vector gives no usable direction, so a blast on the point itself
    // pushes towards the centre of mass, and failing that straight up.
    if (glm::length(direction) < 1e-6f)
        direction = WorldCenterOfMass() - from;
    if (glm::length(direction) < 1e-6f)
        direction = Vector3(0, 1, 0);
    AddForceAtPosition(glm::normalize(direction) * magnitude, point, mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    // With a body the target is only recorded on the actor; the transform does not change in this
    // call.
    if (actor_)
        actor_->movePosition = position;
    else
        GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (actor_)
        actor_->moveRotation = glm::normalize(rotation);
    else
        GetTransform().SetRotation(rotation);
}

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}
Quaternion Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

Vector3 Rigidbody::CenterOfMass() const {
    // The principal frame's origin is the centre of mass in the object's space. Without a body,
    // collider volumes are not considered and the answer is the custom centre or zero.
    if (Actor* a = Built())
        return FromBt(a->principal.getOrigin());
    return customCenterOfMass_.value_or(Vector3(0));
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass_ = local;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_.reset();
    Changed();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * CenterOfMass();
}

bool Rigidbody::IsSleeping() const {
    // A still kinematic body rests in Bullet, but it is moved, never put to sleep.
    return actor_ && actor_->inWorld && !isKinematic_ &&
           actor_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!actor_ || isKinematic_)
        return;
    // Motion is cleared first, so a later WakeUp starts from rest instead of resuming the old
    // speed.
    actor_->body->setLinearVelocity(btVector3(0, 0, 0));
    actor_->body->setAngularVelocity(btVector3(0, 0, 0));
    actor_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (actor_ && !isKinematic_)
        actor_->body->activate(true);
}

}  // namespace engine
