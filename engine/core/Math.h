#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

inline constexpr float DEG2RAD = 0.017453292519943295f;
inline constexpr float RAD2DEG = 57.29577951308232f;

inline const Vector3 FORWARD{0, 0, 1};
inline const Vector3 UP{0, 1, 0};
inline const Vector3 RIGHT{1, 0, 0};

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// Euler angles in degrees, applied z first, then x, then y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// The inverse of Euler, each angle in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = UP);
float Angle(const Quaternion& a, const Quaternion& b);
// Translate × rotate × scale as one matrix, written out: the same numbers as
// multiplying the three (but for the sign of a zero), at a fraction of the work.
inline Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    return Matrix4(Vector4(r[0] * scale.x, 0), Vector4(r[1] * scale.y, 0),
                   Vector4(r[2] * scale.z, 0), Vector4(position, 1));
}

float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// The shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
// Critically damped smoothing towards a target, carrying `velocity` between
// calls; never passes the target. smoothTime is roughly the time to reach it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime);

}  // namespace math
}  // namespace engine
