/*
 * Holds the settings of joints between bodies and keeps the physics world informed of them.
 * Enabling a joint finds the PhysicsWorld and registers there, disabling it unregisters, and each
 * setter stores its value and then calls Changed, which does nothing while the joint is
 * unregistered. The Make overrides turn the stored values and two ready frames into a Bullet
 * constraint.
 */
#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float DEG = 0.017453292519943295f;
}

// Copies settings only. The registration and the constraint stay at their defaults, so the copy
// never shares the original's constraint and registers itself when enabled.
Joint::Joint(const Joint& other)
    : Component(other),
      connectedBody_(other.connectedBody_),
      anchor_(other.anchor_),
      axis_(other.axis_),
      enableCollision_(other.enableCollision_) {}

Joint::~Joint() {
    // Covers a joint destroyed while still registered; after OnDisable the pointer is null and
    // nothing is removed twice.
    if (system_)
        system_->Impl().RemoveJoint(*this);
}

void Joint::OnEnable() {
    system_ = &GetWorld().System<PhysicsWorld>();
    system_->Impl().AddJoint(*this);
}

void Joint::OnDisable() {
    if (system_)
        system_->Impl().RemoveJoint(*this);
    system_ = nullptr;
}

void Joint::Changed() {
    if (system_)
        system_->Impl().JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    Changed();
}

void Joint::SetAnchor(const Vector3& anchor) {
    anchor_ = anchor;
    Changed();
}

void Joint::SetAxis(const Vector3& axis) {
    axis_ = axis;
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

// ---- hinge ----------------------------------------------------------------------

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    // Either order is accepted: 45 and -30 are stored as -30 and 45. The limits take effect only
    // while useLimits_ is set.
    min_ = std::min(minDegrees, maxDegrees);
    max_ = std::max(minDegrees, maxDegrees);
    Changed();
}

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    Changed();
}

btTypedConstraint* HingeJoint::Make(btRigidBody& bodyA, btRigidBody& bodyB,
                                    const btTransform& frameA, const btTransform& frameB) const {
    // Bullet hinges turn about the frame's z; ours is built with the axis as x.
    btMatrix3x3 toZ(0, 0, 1, 1, 0, 0, 0, 1, 0);
    // Multiplying on the right permutes the frame's own axes: new z is old x, new x is old y and
    // new y is old z. The frame stays right-handed and its origin is untouched.
    btTransform a(frameA.getBasis() * toZ, frameA.getOrigin());
    btTransform b(frameB.getBasis() * toZ, frameB.getOrigin());
    auto* hinge = new btHingeConstraint(bodyA, bodyB, a, b);
    if (useLimits_)
        hinge->setLimit(min_ * DEG, max_ * DEG);
    return hinge;
}

// ---- character ------------------------------------------------------------------

void CharacterJoint::SetSwingAxis(const Vector3& axis) {
    swingAxis_ = axis;
    Changed();
}

void CharacterJoint::SetTwistLimits(float lowDegrees, float highDegrees) {
    lowTwist_ = std::min(lowDegrees, highDegrees);
    highTwist_ = std::max(lowDegrees, highDegrees);
    Changed();
}

void CharacterJoint::SetSwingLimits(float swing1Degrees, float swing2Degrees) {
    swing1_ = std::abs(swing1Degrees);
    swing2_ = std::abs(swing2Degrees);
    Changed();
}

btTypedConstraint* CharacterJoint::Make(btRigidBody& bodyA, btRigidBody& bodyB,
                                        const btTransform& frameA,
                                        const btTransform& frameB) const {
    // Bullet's cone twists about x, symmetrically: the wider of the two twist limits is kept.
    auto* cone = new btConeTwistConstraint(bodyA, bodyB, frameA, frameB);
    // With the defaults -20 and 70 this gives 70, so the limb may twist from -70 to 70 degrees.
    float twist = std::max(std::abs(lowTwist_), std::abs(highTwist_));
    // Bullet takes the swing about z first and about y second, hence swing2_ before swing1_. A
    // swing below 1 degree is built as 1, while the stored value stays as set.
    cone->setLimit(std::max(swing2_, 1.0f) * DEG, std::max(swing1_, 1.0f) * DEG, twist * DEG);
    return cone;
}

}  // namespace engine
