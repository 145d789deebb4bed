#pragma once

// Inside the physics layer only: our math types to Bullet's and back.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Math.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Bullet's boxes keep their collision margin inside the half extents; small
// boxes need a smaller margin to stay exact.
inline void FitMargin(btBoxShape& box, const Vector3& halfExtents) {
    float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    if (smallest < 2 * box.getMargin())
        box.setMargin(std::max(smallest * 0.5f, 1e-5f));
}

}  // namespace engine::physics_detail
