/*
 * Counts damage down from the starting health; at zero or below it raises the event and triggers
 * the animation.
 */
#include "gameplay/targets/Chest.h"

namespace Bowsiege {

void Chest::Start() {
    currentHealth_ = float(health);
}

void Chest::Damage(const DamageInfo& info) {
    if (destroyed_)
        return;
    currentHealth_ -= info.damage;
    if (currentHealth_ > 0)
        return;
    // Set before the event, so damage dealt by a listener returns at once.
    destroyed_ = true;
    OnDestroyChest.Raise();
    if (engine::Animator* a = animator.Get())
        a->SetTrigger("Open");
}

}  // namespace Bowsiege
