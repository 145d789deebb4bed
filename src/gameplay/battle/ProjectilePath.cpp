#include "gameplay/battle/ProjectilePath.h"

#include <cmath>

namespace Bowsiege {

using engine::Vector3;

ProjectilePath::ProjectilePath(float angle, float speed, const Vector3& startPoint, float heightDiff)
    : ProjectilePath(heightDiff, angle, speed, startPoint, 1) {}

ProjectilePath::ProjectilePath(float heightDiff, float angle, float speed, const Vector3& startPoint,
                               float direction)
    : speed_(speed), startPoint_(startPoint), direction_(direction), heightDiff_(heightDiff) {
    SetAngle(angle);
}

ProjectilePath::ProjectilePath(const Vector3& startPoint, const Vector3& targetPoint, float angle)
    : startPoint_(startPoint) {
    SetAngle(angle);
    heightDiff_ = std::abs(startPoint.y - targetPoint.y);
    float dx = targetPoint.x - startPoint.x;
    direction_ = dx >= 0 ? 1.0f : -1.0f;

    // Out of range the level-ground solution is infinite or not a number (angle
    // 0 or 90, dx 0), or finite but off target (other angles): none of it may
    // reach the scene, so the path keeps speed 0 and no drift.
    float sin2A = std::sin(2 * (angle * engine::math::DEG2RAD));
    valid_ = angle > 0 && angle < 90 && dx != 0 && sin2A != 0;
    if (!valid_)
        return;
    float speed = std::sqrt(std::abs((std::abs(dx) * GRAVITY) / sin2A));
    float time = std::abs(dx) / (cosA_ * speed);
    float diffY = (targetPoint.y - startPoint.y) / time;
    float diffZ = (targetPoint.z - startPoint.z) / time;
    valid_ = std::isfinite(speed) && std::isfinite(diffY) && std::isfinite(diffZ);
    if (valid_) {
        speed_ = speed;
        movementDiffY_ = diffY;
        movementDiffZ_ = diffZ;
    }
}

void ProjectilePath::SetAngle(float angle) {
    angle_ = angle;
    float a = angle * engine::math::DEG2RAD;
    sinA_ = std::sin(a);
    cosA_ = std::cos(a);
}

Vector3 ProjectilePath::Evaluate(float t) const {
    float v = speed_;
    return Vector3(startPoint_.x + direction_ * (cosA_ * v * t),
                   (-GRAVITY * t * t * 0.5f) + sinA_ * v * t + movementDiffY_ * t + startPoint_.y,
                   startPoint_.z + movementDiffZ_ * t);
}

float ProjectilePath::FlightTime() const {
    float h = std::abs(heightDiff_);
    float v = speed_;
    // At speed 0 the formula reads 0 × ∞; its limit is the time of a plain fall.
    if (v == 0)
        return std::sqrt(h * (2 * GRAVITY)) / GRAVITY;
    return std::abs(v * (sinA_ + std::sqrt(h * (2 * GRAVITY) / (v * v) + sinA_ * sinA_)) / GRAVITY);
}

}  // namespace Bowsiege
