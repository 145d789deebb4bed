#include "gameplay/targets/ExplosiveBarrel.h"

#include "engine/core/World.h"
#include "gameplay/targets/Explosion.h"

namespace Bowsiege {

void ExplosiveBarrel::Start() {
    currentHealth_ = health;
}

void ExplosiveBarrel::Damage(const DamageInfo& info) {
    // Further blows before the barrel is gone at the end of the frame find it spent.
    if (currentHealth_ <= 0)
        return;
    currentHealth_ -= info.damage;
    if (currentHealth_ <= 0)
        Explode();
}

void ExplosiveBarrel::Explode() {
    const engine::Vector3 centre = GetTransform().Position();
    DamageUnits(centre, {damage, force, radius, unitsMask}, unitColliders);
    SpawnEffect(explosionPrefab.Get(), centre);
    GetWorld().Destroy(Owner());
}

}  // namespace Bowsiege
