#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Camera.h"
#include "gameplay/Layers.h"

namespace Bowsiege {

// One pose of the battle camera rig.
struct CameraState {
    // The camera's local position in the rig before the zoom distance is added.
    engine::Vector3 offset{0};
    // The rig's rotation, Euler angles in degrees.
    engine::Vector3 rotation{0};
};

struct ShakeSettings {
    // Seconds of shake per unit of shake power.
    float shakePower = 0.2f;
    int shakeVibrato = 2;
    // Degrees by which each jolt may turn from the last.
    float shakeRandomness = 360;

    ShakeSettings() = default;
    ShakeSettings(float power, int vibrato, float randomness)
        : shakePower(power), shakeVibrato(vibrato), shakeRandomness(randomness) {}
};

// The battle camera as a rig: this object glides to a look-at point and eases
// to the rotation of the current state (menu or gameplay); the camera, a child
// of the rig, is held `zoom` units behind it. Every frame, after all other
// logic, the rig is smoothed towards its targets and kept above the ground.
class CameraController final : public engine::Cloneable<CameraController> {
public:
    // Zoom distances at zoom fraction 0 and 1.
    float closeZoom = 55;
    float farZoom = 75;
    CameraState stateGameplay;
    CameraState stateMenu;
    // A child of the rig.
    engine::Ref<engine::Camera> camera;
    // What the rig stays above.
    int groundLayer = GROUND_MASK;
    // Units per second the rig's glide may reach.
    float maxSpeed = 1000;
    ShakeSettings shake;
    // Easing rate of the rig's rotation, per second.
    float rotationTime = 10;
    // Height above the rig from which the ground below is found.
    float distanceUp = 100;
    // The rig stays at least this high above the ground.
    float minHitPointY = 5;

    // Glides to `point` (the rig's depth stays as it started) over about `time`
    // seconds; a box of non-zero size is also framed, at least 20 units wide
    // and with 15 to spare. A zero-size box leaves the zoom alone.
    void LookAt(const engine::Vector3& point, float time, const engine::Bounds& bounds = {});
    // Zoom fraction 0 is closeZoom, 1 farZoom; beyond 1 goes further out.
    void SetCameraZoom(float zoom, float time);
    // As above, but never closer than needed to show the box with 5 units to spare.
    void SetCameraZoom(float zoom, const engine::Bounds& bounds, float time);
    // As the first form with `farDistance` in place of farZoom.
    void SetCameraZoom(float zoom, float farDistance, float time);
    void ToGameplayView() { gameplay_ = true; }
    // Jolts the camera for shake.shakePower × power seconds, `power` units on every axis.
    void Shake(float power);

    // The camera distance that shows `halfWidth` either side of the rig.
    float FitDistance(float halfWidth) const;
    const CameraState& CurrentState() const { return gameplay_ ? stateGameplay : stateMenu; }
    const engine::Vector3& Target() const { return target_; }
    float TargetZoom() const { return targetZoom_; }
    float SmoothTime() const { return smoothTime_; }
    float ZoomSmoothTime() const { return zoomSmoothTime_; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Glide(float deltaTime);
    void Zoom(float deltaTime);
    void KeepAboveGround();

    engine::Vector3 target_{0};
    float startZ_ = 0;
    float targetZoom_ = 0;
    float smoothTime_ = 0;
    float zoomSmoothTime_ = 0;
    bool gameplay_ = false;
    engine::Vector3 cameraVelocity_{0};
    engine::Vector3 zoomVelocity_{0};
    // The shake is an offset over the zoomed position, so a zoom goes on during a shake.
    engine::Vector3 shakeOffset_{0};
    engine::Vector3 appliedShake_{0};
};

}  // namespace Bowsiege
