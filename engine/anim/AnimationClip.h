#pragma once

#include <functional>
#include <string>

#include "engine/anim/AnimatorParameters.h"
#include "engine/anim/Pose.h"

namespace engine {

struct ClipInput {
    float time;            // seconds into the clip, after looping or holding
    float normalizedTime;  // the same, 0..1 through the clip
    const AnimatorParameters& parameters;
};

// A procedural clip: a function of time and the animator's parameters that
// turns and moves bones. The pose it gets starts with every bone at rest.
struct AnimationClip {
    using Sampler = std::function<void(const ClipInput&, Pose&)>;

    std::string name;
    float length = 1;  // seconds
    bool loop = true;  // else the last moment holds
    Sampler sample;    // empty: every bone at rest
};

}  // namespace engine
