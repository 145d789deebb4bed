/*
 * Turns an arrow template into a bomb by adding the masonry blast and the units' blast to its root
 * object, each filled from its own half of the settings, and by building an effect template for
 * it.
 */
#include "gameplay/targets/ArrowExplosionTemplate.h"

#include "engine/core/World.h"
#include "gameplay/destruction/DestructionExplosion.h"

namespace Bowsiege {

ArrowExplosion& AddArrowExplosion(engine::World& world, Arrow& arrowTemplate,
                                  const ArrowExplosionSettings& settings) {
    engine::SceneObject& root = arrowTemplate.Owner();
    auto& masonry = root.AddComponent<DestructionExplosion>();
    masonry.damage = settings.masonryDamage;
    masonry.force = settings.masonryForce;
    masonry.radius = settings.masonryRadius;
    masonry.mask = settings.masonryMask;

    auto& explosion = root.AddComponent<ArrowExplosion>();
    explosion.damage = settings.damage;
    explosion.force = settings.force;
    explosion.radius = settings.radius;
    explosion.unitsMask = settings.unitsMask;
    // The effect is named after its arrow: a root called "Fire Arrow" gives "Fire Arrow
    // Explosion".
    explosion.explosionPrefab =
        &BuildExplosionEffect(world, settings.effect, root.Name() + " Explosion");
    return explosion;
}

}  // namespace Bowsiege
