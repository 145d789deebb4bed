#pragma once

#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;

// Evaluates the world's enabled animators once a frame, after Update and
// routines and before LateUpdate, with the scaled frame time.
class AnimatorSystem final : public WorldSystem {
public:
    explicit AnimatorSystem(World& world) : world_(world) {}

    void AfterRoutines() override;
    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    World& world_;
    std::vector<Animator*> animators_;  // null where one left during an evaluation
    int evaluating_ = 0;
};

}  // namespace engine
