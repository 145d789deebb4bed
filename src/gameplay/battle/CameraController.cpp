#include "gameplay/battle/CameraController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

namespace Bowsiege {

using engine::Vector3;

namespace {

// Boxes narrower than this are framed as if this wide.
constexpr float MIN_FRAMED_WIDTH = 20;
// Width added around a framed box by LookAt.
constexpr float LOOK_MARGIN = 15;
// Distance added behind a box that a zoom must still show.
constexpr float ZOOM_MARGIN = 5;

bool HasSize(const engine::Bounds& bounds) { return bounds.Size() != Vector3(0); }

}  // namespace

void CameraController::Awake() {
    // Taken at creation rather than at the first frame, so that a look the level
    // asks for while the scene is being built already keeps the rig's depth.
    const Vector3 position = GetTransform().Position();
    startZ_ = position.z;
    target_ = position;
    targetZoom_ = closeZoom;
    gameplay_ = false;
    shakeOffset_ = Vector3(0);  // a copy made mid-shake has no tween to end it
}

float CameraController::FitDistance(float halfWidth) const {
    float g = 1;  // without a camera nothing is zoomed anyway
    if (camera)
        g = std::sin(camera->FieldOfView() * camera->Aspect() * std::numbers::pi_v<float> / 360);
    return std::abs(halfWidth + std::abs(halfWidth / g));
}

void CameraController::LookAt(const Vector3& point, float time, const engine::Bounds& bounds) {
    smoothTime_ = time;
    target_ = Vector3(point.x, point.y, startZ_);
    if (HasSize(bounds)) {
        float h = (std::max(bounds.Size().x, MIN_FRAMED_WIDTH) + LOOK_MARGIN) / 2;
        targetZoom_ = FitDistance(h);
        zoomSmoothTime_ = time;
    }
}

void CameraController::SetCameraZoom(float zoom, float time) { SetCameraZoom(zoom, farZoom, time); }

void CameraController::SetCameraZoom(float zoom, const engine::Bounds& bounds, float time) {
    SetCameraZoom(zoom, time);
    if (HasSize(bounds)) {
        float f = bounds.Size().x / 2;
        targetZoom_ = std::max(targetZoom_, std::abs(FitDistance(f) + ZOOM_MARGIN));
    }
}

void CameraController::SetCameraZoom(float zoom, float farDistance, float time) {
    targetZoom_ = closeZoom + zoom * (farDistance - closeZoom);
    zoomSmoothTime_ = time;
}

void CameraController::Shake(float power) {
    // A new hit's shake takes over from one still running.
    engine::KillTweensOf(*this);
    shakeOffset_ = Vector3(0);
    auto tween = std::make_shared<engine::ShakeTween<Vector3>>(
        [] { return Vector3(0); }, [this](const Vector3& v) { shakeOffset_ = v; },
        shake.shakePower * power, Vector3(power), shake.shakeVibrato, shake.shakeRandomness,
        false, true);
    tween->SetTarget(this);
    engine::Play(tween);
}

void CameraController::LateUpdate() {
    Glide(engine::Time::SmoothDeltaTime());
    engine::Transform& rig = GetTransform();
    float turn = engine::math::Clamp01(engine::Time::DeltaTime() * rotationTime);
    rig.SetRotation(glm::slerp(rig.Rotation(), engine::math::Euler(CurrentState().rotation), turn));
    Zoom(engine::Time::DeltaTime());
    KeepAboveGround();
}

void CameraController::Glide(float deltaTime) {
    engine::Transform& rig = GetTransform();
    if (smoothTime_ <= 0) {
        rig.SetPosition(target_);
        cameraVelocity_ = Vector3(0);
        return;
    }
    // The speed limit caps how far ahead the spring may pull: at most the
    // distance it would cover at maxSpeed in one smooth time.
    Vector3 current = rig.Position();
    Vector3 toTarget = target_ - current;
    float maxChange = maxSpeed * smoothTime_;
    float distance = glm::length(toTarget);
    Vector3 reachable = distance > maxChange ? current + toTarget * (maxChange / distance) : target_;
    rig.SetPosition(engine::math::SmoothDamp(current, reachable, cameraVelocity_, smoothTime_, deltaTime));
}

void CameraController::Zoom(float deltaTime) {
    if (!camera)
        return;
    engine::Transform& t = camera->GetTransform();
    Vector3 rest = t.LocalPosition() - appliedShake_;
    Vector3 wanted = CurrentState().offset + Vector3(0, 0, -targetZoom_);
    rest = engine::math::SmoothDamp(rest, wanted, zoomVelocity_, zoomSmoothTime_, deltaTime);
    t.SetLocalPosition(rest + shakeOffset_);
    appliedShake_ = shakeOffset_;
}

void CameraController::KeepAboveGround() {
    engine::Transform& rig = GetTransform();
    Vector3 position = rig.Position();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(position + Vector3(0, distanceUp, 0), Vector3(0, -1, 0), hit,
                                  engine::INFINITE_DISTANCE, groundLayer))
        return;
    float lowest = hit.point.y + minHitPointY;
    if (position.y < lowest)
        rig.SetPosition(Vector3(position.x, lowest, position.z));
}

}  // namespace Bowsiege
