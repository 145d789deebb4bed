/*
 * Eases a camera rig towards a target's position and a chosen view. SetView and ResetView only
 * change the goal; LateUpdate moves currentView part of the way there, and Apply writes it to
 * whichever linked objects are set.
 */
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

void ThirdPersonCamera::Awake() {
    // Both views start equal, so the view stays still until SetView names another.
    currentView = targetView = defaultView;
    Apply(0);
}

void ThirdPersonCamera::LateUpdate() {
    float dt = engine::Time::DeltaTime();
    // At 60 frames per second this closes 0.05 of the remaining gap per frame; for frames of a
    // third of a second or longer, the clamp in Lerp lands on the target.
    currentView = CameraView::Lerp(currentView, targetView, dt * 3);
    Apply(dt);
}

void ThirdPersonCamera::Apply(float dt) {
    if (target) {
        engine::Transform& rig = GetTransform();
        // viewVelocity carries the smoothing speed from one call to the next.
        rig.SetPosition(
            engine::math::SmoothDamp(rig.Position(), target->Position(), viewVelocity, smoothTime, dt));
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
