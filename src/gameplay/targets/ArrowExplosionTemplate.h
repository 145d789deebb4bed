#pragma once

#include "gameplay/Layers.h"
#include "gameplay/battle/Arrow.h"
#include "gameplay/targets/ArrowExplosion.h"
#include "gameplay/targets/ExplosionEffect.h"

namespace engine {
class World;
}

namespace Bowsiege {

// What makes an arrow template a bomb; the content builder fills it from an arrow's
// "explosion" in content/arrows.json. Defaults are the explosion components' own.
struct ArrowExplosionSettings {
    // The blast on units (ArrowExplosion).
    float damage = 10;
    float force = 100;
    float radius = 5;
    int unitsMask = UNITS_MASK;
    // The blast on masonry and loose bodies (DestructionExplosion).
    float masonryDamage = 1000;
    float masonryForce = 1000;
    float masonryRadius = 10;
    int masonryMask = LayerMask(CASTLE_LAYER) | LayerMask(BROKEN_PIECES_LAYER);
    ExplosionEffectLook effect;
};

// Puts an ArrowExplosion and a DestructionExplosion beside the template's Arrow,
// with an effect template of their own.
ArrowExplosion& AddArrowExplosion(engine::World& world, Arrow& arrowTemplate,
                                  const ArrowExplosionSettings& settings);

}  // namespace Bowsiege
