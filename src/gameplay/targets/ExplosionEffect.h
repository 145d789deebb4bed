#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"

namespace engine {
class World;
}

namespace Bowsiege {

// How a blast looks: an orange-yellow burst of fire with grey debris falling out
// of it. Sizes in world units, times in seconds.
struct ExplosionEffectLook {
    // Fire at its birth and as it fades out.
    engine::Color fireColor = engine::colors::Hex("#FFD23F");
    engine::Color fadeColor = engine::colors::Hex("#F29B30");
    engine::Color debrisColor = engine::colors::Hex("#8A8A8A");
    // The largest puff of fire; debris is a fifth of it.
    float size = 1.5f;
    // Units per second of the fastest particle.
    float speed = 8;
    // The longest a puff of fire lasts; debris lasts twice as long.
    float lifetime = 0.6f;
    int fireCount = 30;
    int debrisCount = 12;
};

// Builds the effect as a template that plays once when copied into a scene and
// removes itself when its last particle is gone.
engine::SceneObject& BuildExplosionEffect(engine::World& world, const ExplosionEffectLook& look,
                                          std::string name = "Explosion");

}  // namespace Bowsiege
