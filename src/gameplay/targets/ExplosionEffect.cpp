#include "gameplay/targets/ExplosionEffect.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace Bowsiege {

using namespace engine;

namespace {

constexpr float DEBRIS_SIZE = 0.2f;
constexpr float DEBRIS_LIFETIME = 2;

// One burst at the start of a single cycle as long as its longest particle.
ParticleSystem& AddBurst(SceneObject& at, int count, float lifetime, float speed, float size) {
    auto& burst = at.AddComponent<ParticleSystem>();
    burst.duration = lifetime;
    burst.bursts = {{0, count}};
    burst.startLifetime = {0.5f * lifetime, lifetime};
    burst.startSpeed = {0.3f * speed, speed};
    burst.startSize = {0.5f * size, size};
    burst.shapeRadius = 0.2f;
    return burst;
}

}  // namespace

SceneObject& BuildExplosionEffect(World& world, const ExplosionEffectLook& look, std::string name) {
    // The debris outlives the fire, so it is the root that removes the whole effect.
    SceneObject& root = world.CreateTemplate(std::move(name));
    ParticleSystem& debris = AddBurst(root, look.debrisCount, DEBRIS_LIFETIME * look.lifetime,
                                      look.speed, DEBRIS_SIZE * look.size);
    debris.startColor = look.debrisColor;
    debris.gravityModifier = 1;
    debris.stopAction = ParticleStopAction::Destroy;

    SceneObject& fireObject = world.CreateObject("Fire", &root.GetTransform());
    ParticleSystem& fire =
        AddBurst(fireObject, look.fireCount, look.lifetime, look.speed, look.size);
    fire.stopAction = ParticleStopAction::None;
    fire.sizeOverLifetimeEnd = 0.3f;
    fire.colorOverLifetimeStart = look.fireColor;
    Color faded = look.fadeColor;
    faded.w = 0;
    fire.colorOverLifetimeEnd = faded;
    return root;
}

}  // namespace Bowsiege
