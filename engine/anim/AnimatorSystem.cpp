/*
 * Evaluates the registered animators in the order they were added, while allowing that list to
 * change during the pass.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

void AnimatorSystem::AfterRoutines() {
    float dt = world_.GetTimeState().deltaTime;
    // A count rather than a flag, so that with nested passes only the outermost one sweeps out the
    // nulls.
    ++evaluating_;
    // By index: an OnPosed handler may enable another animator, which appends.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* animator = animators_[i])
            animator->Evaluate(dt);
    --evaluating_;
    if (!evaluating_)
        std::erase(animators_, nullptr);
}

void AnimatorSystem::Add(Animator& animator) {
    animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end())
        return;
    // Erasing now would shift later animators down and make the running loop skip one.
    if (evaluating_)
        *it = nullptr;
    else
        animators_.erase(it);
}

}  // namespace engine
