/*
 * Rotation, angle and smoothing helpers on top of glm, with angles in degrees at the interface.
 * Rotations are composed from single-axis turns and taken apart again through their matrix. The
 * angle functions build on Repeat, which wraps a value into one period, and both SmoothDamp
 * versions share one spring step whose velocity the caller keeps between calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

// The axis may have any length but zero, which cannot be normalized.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * DEG2RAD, glm::normalize(axis));
}

Quaternion Euler(const Vector3& d) {
    // The rightmost factor acts on a vector first, hence z, x, y.
    return AngleAxis(d.y, UP) * AngleAxis(d.x, RIGHT) * AngleAxis(d.z, FORWARD);
}

namespace {
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative value can round up to exactly 360
    // here, which the next line turns into 0.
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // For R = Ry * Rx * Rz: r12 = -sin x, r02 / r22 give y, r10 / r11 give z.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes by column first; this lets the formulas read as row, column.
    auto r = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine just past 1, where asin would give NaN.
    float sx = std::clamp(-r(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // With x near 90 or -90, y and z turn about the same axis and cannot be told apart, so z
        // is set to 0 and y carries the whole turn.
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0;
    }
    return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return Identity();
    Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward is parallel to up: pick any right axis.
        r = glm::cross(std::abs(f.z) < 0.9f ? FORWARD : RIGHT, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    // The columns are where right, up and forward end up.
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value.
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * RAD2DEG;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// floor makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 = 330.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float current, float target) {
    // From 10 to 350 the difference 340 becomes -20; from 350 to 10, -340 wraps to 20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

namespace {
// One spring for scalars and vectors; `Overshot` tells when the step went past the target.
template <class T, class Overshot>
T Damp(const T& current, const T& target, T& velocity, float smoothTime, float deltaTime, Overshot overshot) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x by a polynomial, and stays between 0 and 1 for every positive x.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    T change = current - target;
    T temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    T output = target + (change + temp) * exp;
    // Past the target, the step lands on it and drops the velocity, so the next call does not
    // swing back.
    if (overshot(target - current, output - target)) {
        output = target;
        velocity = T(0);
    }
    return output;
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return Damp(current, target, velocity, smoothTime, deltaTime,
                [](float wanted, float past) { return (wanted > 0) == (past > 0); });
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime) {
    return Damp(current, target, velocity, smoothTime, deltaTime,
                [](const Vector3& wanted, const Vector3& past) { return glm::dot(wanted, past) > 0; });
}

}  // namespace engine::math
