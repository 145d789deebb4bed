#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/IBarrageTargetable.h"
#include "gameplay/IDamagable.h"

namespace Bowsiege {

// The balloon a floating castle module hangs from: a target of the enemy's team
// that pops on the blow that empties its health.
class Balloon final : public engine::Cloneable<Balloon>,
                      public IDamagable,
                      public IBarrageTargetable {
public:
    // What arrows aim at, above the balloon's origin.
    float targetHeight = 3;
    // Copied where the balloon pops; may be empty.
    engine::Ref<engine::ParticleSystem> popVfx;

    float Health() const override { return currentHealth_; }
    // Only the damage counts.
    void Damage(const DamageInfo& info) override;
    float Height() const override { return targetHeight; }
    float HitChance() const override { return 1; }
    int Team() const override { return 1; }

    // Raised once, when the balloon pops; its object is removed at the end of the frame.
    engine::Event<> OnBalloonPop;

protected:
    // Each frame from the default layer, where the castle's turn switch leaves it, onto
    // the damageable one, where falling bodies look for what to crush.
    void Update() override;

private:
    void Pop();

    float currentHealth_ = 1;
};

}  // namespace Bowsiege
