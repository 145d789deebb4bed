/*
 * Works out whole poses from per-bone offsets: a blend of two, a layer added in place, and a
 * mirror image.
 */
#include "engine/anim/Pose.h"

#include <algorithm>

namespace engine {

void Pose::Rotate(BoneId bone, const Quaternion& rotation) {
    BoneOffset& b = (*this)[bone];
    // The new turn multiplies from the left, so it acts about the character's axes, not about axes
    // the bone has already turned.
    b.rotation = rotation * b.rotation;
}

void BlendPoses(const Pose& from, const Pose& to, float t, Pose& out) {
    size_t n = std::min(from.Size(), to.Size());
    // Reset wipes out before the inputs are read, so out must be neither from nor to.
    out.Reset(n);
    for (BoneId i = 0; i < BoneId(n); ++i) {
        out[i].rotation = glm::slerp(from[i].rotation, to[i].rotation, t);
        out[i].position = glm::mix(from[i].position, to[i].position, t);
    }
}

void AddPose(Pose& pose, const Pose& layer, float weight) {
    size_t n = std::min(pose.Size(), layer.Size());
    for (BoneId i = 0; i < BoneId(n); ++i) {
        // Most of the time a layer (the flinch) holds every bone at rest.
        if (layer[i].rotation == math::Identity() && layer[i].position == Vector3(0))
            continue;
        // At weight 0.5 a layer turn of 20 degrees adds 10.
        pose.Rotate(i, glm::slerp(math::Identity(), layer[i].rotation, weight));
        pose.Move(i, layer[i].position * weight);
    }
}

namespace {
// A turn about the mirror axis stays; turns about the other two axes reverse.
Quaternion Reflect(const Quaternion& q, int axis) {
    Vector3 v(q.x, q.y, q.z);
    // With axis 0, (x, y, z) becomes (x, -y, -z).
    Vector3 mirrored = -v;
    mirrored[axis] = v[axis];
    return Quaternion(q.w, mirrored.x, mirrored.y, mirrored.z);
}
}  // namespace

void MirrorPose(const Pose& pose, const std::vector<BoneId>& mirrorOf, int axis, Pose& out) {
    out.Reset(pose.Size());
    for (BoneId i = 0; i < BoneId(pose.Size()); ++i) {
        // mirrorOf needs an entry for every bone; at() throws when it is shorter than the pose.
        BoneOffset& target = out[mirrorOf.at(size_t(i))];
        target.rotation = Reflect(pose[i].rotation, axis);
        target.position = pose[i].position;
        target.position[axis] = -target.position[axis];
    }
}

}  // namespace engine
