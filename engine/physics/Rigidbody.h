#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct Actor;
class PhysicsImpl;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // continuous, mass-dependent (newtons over the next step)
    Acceleration,    // continuous, mass-independent
    Impulse,         // instant, mass-dependent
    VelocityChange,  // instant, mass-independent
};

// A simulated body: this object's colliders and those below it (down to the
// next Rigidbody) move together. Velocities are world space; angles in radians.
class Rigidbody final : public Cloneable<Rigidbody, Component> {
public:
    Rigidbody() = default;
    // A fresh, unregistered copy of the configuration (not the motion).
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Radians per second; angular velocity is clamped to it after every step.
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    // A frozen body keeps its rotation under contacts and forces (a standing figure
    // that must not tip over); it still moves, and kinematic moves still turn it.
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // A kinematic body's velocities are those of its moves in the last step (zero
    // right after it turns kinematic); setting them is ignored, as forces are.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // A blast at `position`: pushes from the blast (lowered by `upwardsModifier`)
    // towards the point of the body's colliders nearest to it, with the force
    // falling off linearly to 0 at `radius` (radius 0: no fall-off).
    void AddExplosionForce(float force, const Vector3& position, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // Kinematic moves: the body travels there during the next physics step,
    // pushing what it meets; other bodies are placed there at once.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 Position() const;
    Quaternion Rotation() const;

    // Local to the object (position and rotation, unscaled). Recomputed from the
    // colliders (by volume) until set; ResetCenterOfMass goes back to that.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnTransformParentChanged() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::PhysicsImpl;
    void Changed();
    // The body, built with its current colliders; null while unregistered.
    physics_detail::Actor* Built() const;

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    bool freezeRotation_ = false;
    std::optional<Vector3> customCenterOfMass_;
    // Motion while no Bullet body exists.
    Vector3 velocity_{0};
    Vector3 angularVelocity_{0};

    PhysicsWorld* system_ = nullptr;
    physics_detail::Actor* actor_ = nullptr;
};

}  // namespace engine
