// Joints: Bullet constraints between a joint's own body and its connected one
// (or the world), built once both are in the world.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::physics_detail {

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
    // Bullet still refers to the constraint until it is removed, so removal comes before the
    // delete.
    dynamics_->removeConstraint(j.constraint_);
    delete j.constraint_;
    j.constraint_ = nullptr;
}

// A constraint refers to its two bodies directly, so it must go before either body does. Marking
// the joint dirty lets the next BuildJoints make it again; that only sets flags, so joints_ can be
// walked meanwhile.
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
    // Cleared before the checks below, so a joint without a usable body warns once and then waits
    // for the next JointChanged.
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
    // A joint connected to its own body is tied to the world instead.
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
        // The second axis was missing or parallel to x, so take a world axis well away from x. For
        // x = (0, 1, 0), 1 is not below 0.9, so (1, 0, 0) is used and y becomes (0, 0, -1).
        y = glm::cross(x, std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
        y -= x * glm::dot(x, y);
    }
    y = glm::normalize(y);
    Vector3 z = glm::cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform frame(basis, ToBt(p));

    // One world frame seen from both bodies, so the joint starts with no error to correct. The
    // fixed body stands at the identity, so its frame is the world one.
    btTransform frameA = a->body->getWorldTransform().inverse() * frame;
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    btTransform frameB = b ? b->body->getWorldTransform().inverse() * frame : frame;
    j.constraint_ = j.Make(*a->body, bodyB, frameA, frameB);
    dynamics_->addConstraint(j.constraint_, !j.enableCollision_);
}

}  // namespace engine::physics_detail
