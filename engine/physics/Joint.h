#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine {

class PhysicsWorld;
namespace physics_detail {
class PhysicsImpl;
}

// Ties this object's Rigidbody to `connectedBody` (or to the world when it has
// none) at `anchor`, in this object's local space. Bodies joined this way do
// not collide with each other unless `enableCollision` is set. The joint is
// built from the poses at the time it is (re)built.
class Joint : public Component {
public:
    Joint() = default;
    Joint(const Joint& other);
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vector3& Anchor() const { return anchor_; }
    void SetAnchor(const Vector3& anchor);
    // The main axis (the hinge axis, or a character joint's twist axis), local.
    const Vector3& Axis() const { return axis_; }
    void SetAxis(const Vector3& axis);
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Changed();

private:
    friend class physics_detail::PhysicsImpl;
    // A constraint between the two bodies with the joint frame in each body's frame.
    virtual btTypedConstraint* Make(btRigidBody& bodyA, btRigidBody& bodyB,
                                    const btTransform& frameA, const btTransform& frameB) const = 0;
    // The second axis of the joint frame (swing axis); any perpendicular one when unset.
    virtual Vector3 SecondAxis() const { return Vector3(0); }

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{0};
    Vector3 axis_{1, 0, 0};
    bool enableCollision_ = false;

    PhysicsWorld* system_ = nullptr;
    btTypedConstraint* constraint_ = nullptr;  // owned by the physics world
    bool dirty_ = true;
};

// Swings about `axis`, optionally limited to [min, max] degrees.
class HingeJoint final : public Cloneable<HingeJoint, Joint> {
public:
    bool UseLimits() const { return useLimits_; }
    float MinAngle() const { return min_; }
    float MaxAngle() const { return max_; }
    void SetLimits(float minDegrees, float maxDegrees);
    void SetUseLimits(bool use);

private:
    btTypedConstraint* Make(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA,
                            const btTransform& frameB) const override;
    bool useLimits_ = false;
    float min_ = -90;
    float max_ = 90;
};

// A ball joint for limbs: twists about `axis` within [low, high] degrees and
// swings within a cone of `swing1` degrees about `swingAxis` and `swing2`
// degrees about the third axis.
class CharacterJoint final : public Cloneable<CharacterJoint, Joint> {
public:
    const Vector3& SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& axis);
    void SetTwistLimits(float lowDegrees, float highDegrees);
    void SetSwingLimits(float swing1Degrees, float swing2Degrees);
    float LowTwistLimit() const { return lowTwist_; }
    float HighTwistLimit() const { return highTwist_; }
    float Swing1Limit() const { return swing1_; }
    float Swing2Limit() const { return swing2_; }

private:
    btTypedConstraint* Make(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA,
                            const btTransform& frameB) const override;
    Vector3 SecondAxis() const override { return swingAxis_; }
    Vector3 swingAxis_{0, 1, 0};
    float lowTwist_ = -20;
    float highTwist_ = 70;
    float swing1_ = 40;
    float swing2_ = 40;
};

}  // namespace engine
