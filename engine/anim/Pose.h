#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Index of a bone in its controller's bone list.
using BoneId = int;

// How far a bone is turned and moved from its rest pose, about the character's
// axes as they sit in the bone's parent at rest (the Animator takes them into
// the bone's own frame).
struct BoneOffset {
    Quaternion rotation = math::Identity();
    Vector3 position{0};
};

// One offset per bone of a controller; a bone nobody touches stays at rest.
class Pose {
public:
    Pose() = default;
    explicit Pose(size_t boneCount) : bones_(boneCount) {}

    size_t Size() const { return bones_.size(); }
    // Every bone back at rest.
    void Reset(size_t boneCount) { bones_.assign(boneCount, BoneOffset{}); }

    const BoneOffset& operator[](BoneId bone) const { return bones_.at(size_t(bone)); }
    BoneOffset& operator[](BoneId bone) { return bones_.at(size_t(bone)); }
    // Turns the bone further, after what it has.
    void Rotate(BoneId bone, const Quaternion& rotation);
    void Move(BoneId bone, const Vector3& offset) { (*this)[bone].position += offset; }

private:
    std::vector<BoneOffset> bones_;
};

// from → to by t (0..1) per bone; rotations take the short way round.
void BlendPoses(const Pose& from, const Pose& to, float t, Pose& out);
// Puts `layer`'s offsets on top of `pose`, scaled by weight (0..1).
void AddPose(Pose& pose, const Pose& layer, float weight);
// The mirror image across the plane through the character normal to `axis`
// (0 x, 1 y, 2 z): every bone's reflected offset goes to its mirror bone.
void MirrorPose(const Pose& pose, const std::vector<BoneId>& mirrorOf, int axis, Pose& out);

}  // namespace engine
