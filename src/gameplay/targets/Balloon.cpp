#include "gameplay/targets/Balloon.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "gameplay/Layers.h"
#include "gameplay/targets/Explosion.h"

namespace Bowsiege {

void Balloon::Update() {
    if (Owner().Layer() == DEFAULT_LAYER)
        Owner().SetLayer(DAMAGEABLE_LAYER);
}

void Balloon::Damage(const DamageInfo& info) {
    // A popped balloon lingers until the end of the frame; it pops once.
    if (currentHealth_ <= 0)
        return;
    currentHealth_ -= info.damage;
    if (currentHealth_ <= 0)
        Pop();
}

void Balloon::Pop() {
    OnBalloonPop.Raise();
    const engine::ParticleSystem* effect = popVfx.Get();
    SpawnEffect(effect ? &effect->Owner() : nullptr, GetTransform().Position());
    GetWorld().Destroy(Owner());
}

}  // namespace Bowsiege
