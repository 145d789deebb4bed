#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/destruction/RigidBodyUnitsDamager.h"
#include "gameplay/targets/Balloon.h"

namespace Bowsiege {

// A castle module floating under a balloon. It drifts on Perlin noise, tilting
// with the drift; when the balloon pops, its hanging platform falls free onto
// the popped-platform layer, crushing units, and the module leaves its castle
// (through the IModuleHolder above it) and the scene.
class BalloonModule final : public engine::Cloneable<BalloonModule> {
public:
    // Empty: the first balloon below the module, found at start.
    engine::Ref<Balloon> balloon;
    // Kinematic while it hangs; may be empty.
    engine::Ref<engine::Rigidbody> platform;
    // Amplitude of the drift per axis, world units.
    engine::Vector3 noiseMovementScale{0};
    // Frequency of the drift per axis.
    engine::Vector3 noiseMovementSpeed{0};
    // Degrees of tilt per unit of drift.
    float anglesRotationMod = 0;

    // Torque impulse bound of the falling platform's tumble.
    static constexpr float PLATFORM_TORQUE = 100;

    const engine::Vector3& InitialPosition() const { return initialPosition_; }
    engine::Rigidbody* Body() const { return rigidbody_.Get(); }
    RigidBodyUnitsDamager* Damager() const { return damager_.Get(); }

protected:
    void Start() override;
    // The drift, from the second frame on.
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Balloon_OnBalloonPop();
    void DropPlatform(engine::Rigidbody& body);
    void LeaveCastle();

    engine::Vector3 initialPosition_{0};
    engine::Ref<engine::Rigidbody> rigidbody_;
    // Found on the platform; off until the platform falls.
    engine::Ref<RigidBodyUnitsDamager> damager_;
    engine::Ref<Balloon> subscribed_;
    engine::EventToken onPop_ = 0;
};

}  // namespace Bowsiege
