#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/BowmanAnimation.h"
#include "engine/core/Transform.h"
#include "support/HeadlessWorld.h"

namespace anim_testing {

using namespace engine;

// A clip that holds one bone turned about an axis and moved.
inline AnimationClip Hold(BoneId bone, float degrees, Vector3 axis = math::UP, Vector3 move = {}) {
    return {"Hold", 1, true, [=](const ClipInput&, Pose& pose) {
                pose.Rotate(bone, math::AngleAxis(degrees, axis));
                pose.Move(bone, move);
            }};
}

// The angle in degrees between a bone's local rotation and no rotation.
inline float TurnOf(const Transform& bone) {
    return math::Angle(bone.LocalRotation(), math::Identity());
}

// A segmented bowman at rest, as the bowman clips expect it: facing +z with +x
// on its right, limbs hanging straight down, the bow in the left hand; the
// upper body on a waist and a bend joint, as a unit has them.
inline SceneObject& BuildBowman(World& world, const std::string& name = "Bowman",
                                SceneObject* onto = nullptr) {
    SceneObject& root = onto ? *onto : world.CreateObject(name);
    auto bone = [&](const char* boneName, Transform& parent, Vector3 at) -> Transform& {
        Transform& t = world.CreateObject(boneName, &parent).GetTransform();
        t.SetLocalPosition(at);
        return t;
    };
    Transform& hips = bone("Hips", root.GetTransform(), {0, 1.0f, 0});
    Transform& waist = bone("Waist", hips, {0, 0.1f, 0});
    Transform& spine = bone("Spine", bone("Spine Bend", waist, {0, 0, 0}), {0, 0, 0});
    bone("Head", spine, {0, 0.55f, 0});
    for (float side : {-1.0f, 1.0f}) {
        std::string s = side < 0 ? ".L" : ".R";
        Transform& upper = bone(("UpperArm" + s).c_str(), spine, {0.2f * side, 0.45f, 0});
        Transform& fore = bone(("Forearm" + s).c_str(), upper, {0, -0.3f, 0});
        Transform& hand = bone(("Hand" + s).c_str(), fore, {0, -0.3f, 0});
        if (side < 0)
            bone("Bow", hand, {0, -0.05f, 0});
        Transform& thigh = bone(("Thigh" + s).c_str(), hips, {0.1f * side, 0, 0});
        bone(("Shin" + s).c_str(), thigh, {0, -0.45f, 0});
    }
    return root;
}

// The first object of this name below `root`.
inline Transform& Bone(const SceneObject& root, const char* name) {
    if (Transform* bone = root.GetTransform().FindInDescendants(name))
        return *bone;
    throw std::runtime_error(std::string("no bone ") + name);
}

// Where a bone is in its character's own frame.
inline Vector3 InBody(const SceneObject& body, const char* bone) {
    return body.GetTransform().InverseTransformPoint(Bone(body, bone).Position());
}

}  // namespace anim_testing
