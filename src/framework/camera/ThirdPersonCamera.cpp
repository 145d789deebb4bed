#include "src/framework/camera/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace Vantrel {

using engine::Vector3;

CameraView CameraView::Lerp(const CameraView& current, const CameraView& target, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CameraView out;
    out.distance = current.distance + (target.distance - current.distance) * t;
    out.fov = current.fov + (target.fov - current.fov) * t;
    // glm's slerp takes the shorter arc, so 350° to 10° passes through 0°.
    engine::Quaternion q =
        glm::slerp(engine::math::Euler(current.angle), engine::math::Euler(target.angle), t);
    out.angle = engine::math::EulerAngles(q);
    out.offset = current.offset + (target.offset - current.offset) * t;
    return out;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0)
        return current;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never past the target.
    if (glm::dot(target - current, output - target) > 0) {
        output = target;
        velocity = Vector3(0);
    }
    return output;
}

void ThirdPersonCamera::Awake() {
    currentView = targetView = defaultView;
    Apply(0);
}

void ThirdPersonCamera::LateUpdate() {
    float dt = engine::Time::DeltaTime();
    currentView = CameraView::Lerp(currentView, targetView, dt * 3);
    Apply(dt);
}

void ThirdPersonCamera::Apply(float dt) {
    if (target) {
        engine::Transform& rig = GetTransform();
        rig.SetPosition(
            SmoothDamp(rig.Position(), target->Position(), viewVelocity, smoothTime, dt));
    }
    if (cameraArm) {
        cameraArm->SetLocalPosition(currentView.offset);
        cameraArm->SetLocalEulerAngles(currentView.angle);
    }
    if (cameraPivot)
        cameraPivot->SetLocalPosition(Vector3(0, 0, -currentView.distance));
    if (connectedCamera)
        connectedCamera->SetFieldOfView(currentView.fov);
}

}  // namespace Vantrel
