#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/DamageInfo.h"

namespace Bowsiege {

// Switches a unit's body between its animation and ragdoll physics, and gives
// the ragdoll its push when the unit dies.
class RagdollContoller final : public engine::Cloneable<RagdollContoller> {
public:
    // Bones under physics and the animator off, or the other way round.
    void EnableRagdoll(bool enabled);
    // Spins and pushes every bone by the blow; `part` is not used.
    void Push(const engine::Transform* part, const DamageInfo& info);

    // Every rigid body under the object but its own, found when enabled.
    const std::vector<engine::Ref<engine::Rigidbody>>& Rigidbodies() const { return rigidbodies_; }
    engine::Animator* GetAnimator() const { return animator_.Get(); }

protected:
    void OnEnable() override;

private:
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies_;
    engine::Ref<engine::Animator> animator_;
};

}  // namespace Bowsiege
