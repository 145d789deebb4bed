#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
}

namespace Vantrel {

// One view of the rig: how far the camera sits behind the arm (along the
// arm's -z), its vertical field of view (degrees), the arm's local Euler
// angles (degrees) and the arm's local position.
struct CameraView {
    float distance = 0;
    float fov = 60;
    engine::Vector3 angle{0};
    engine::Vector3 offset{0};

    CameraView() = default;
    CameraView(float distance, float fov, engine::Vector3 angle, engine::Vector3 offset)
        : distance(distance), fov(fov), angle(angle), offset(offset) {}

    // Blends two views, t clamped to [0, 1]; the orientation turns the short way round.
    static CameraView Lerp(const CameraView& current, const CameraView& target, float t);
};

// A rig that follows a target and eases between views: the rig root (this
// object) follows the target, the arm under it carries the offset and the
// angle, the pivot under the arm is pushed back by the distance, and the
// camera's field of view is driven.
class ThirdPersonCamera final : public engine::Cloneable<ThirdPersonCamera> {
public:
    engine::Ref<engine::Camera> connectedCamera;
    engine::Ref<engine::Transform> cameraPivot;
    engine::Ref<engine::Transform> cameraArm;
    engine::Ref<engine::Transform> target;

    // Seconds of the position follow's smoothing.
    float smoothTime = 0.3f;
    CameraView defaultView{5, 15, engine::Vector3(45, 0, 0), engine::Vector3(0)};
    CameraView currentView;
    CameraView targetView;
    engine::Vector3 viewVelocity{0};

    void SetView(const CameraView& view) { targetView = view; }
    void ResetView() { targetView = defaultView; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Apply(float deltaTime);
};

}  // namespace Vantrel
