#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "gameplay/IBarrageTargetable.h"
#include "gameplay/IDamagable.h"

namespace Bowsiege {

// The bonus chest: a target of the enemy's team that opens, once, when shot enough.
class Chest final : public engine::Cloneable<Chest>, public IDamagable, public IBarrageTargetable {
public:
    // What arrows aim at, above the chest's origin.
    float height = 1;
    // Starting health.
    int health = 10;
    // Plays "Open"; may be empty.
    engine::Ref<engine::Animator> animator;

    float Health() const override { return currentHealth_; }
    // Only the damage counts; hits after the chest opened are ignored.
    void Damage(const DamageInfo& info) override;
    float Height() const override { return height; }
    float HitChance() const override { return 1; }
    int Team() const override { return 1; }
    bool Destroyed() const { return destroyed_; }

    // Raised once, when the chest opens.
    engine::Event<> OnDestroyChest;

protected:
    void Start() override;

private:
    float currentHealth_ = 0;
    bool destroyed_ = false;
};

}  // namespace Bowsiege
