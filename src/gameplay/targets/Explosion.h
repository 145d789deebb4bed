#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace Bowsiege {

// What one blast does to the units around it.
struct UnitsBlast {
    // To each unit collider in range.
    float damage = 0;
    // The push along the direction from the blast to the unit; 0 does not push.
    float force = 0;
    float radius = 0;
    // Layers searched for units.
    int unitsMask = 0;
};

// Seconds of slow motion an explosion asks for.
inline constexpr float EXPLOSION_SLOW_MOTION = 1;

// Damages every unit with a collider within the blast's radius of `centre`, once
// per such collider. Only as many colliders as `buffer` holds are reached.
void DamageUnits(const engine::Vector3& centre, const UnitsBlast& blast,
                 std::span<engine::Collider*> buffer);

// Creates a copy of `effect` at `position`, unrotated; nothing when it is null.
void SpawnEffect(const engine::SceneObject* effect, const engine::Vector3& position);

// Asks the battle for slow motion, when something in the loaded scenes gives it.
void RequestSlowMotion();

// A bomb going off where `bomb` stands: the units' blast, the masonry's (when the
// bomb's object carries a DestructionExplosion), the effect, slow motion, and the
// bomb's object removed.
void ExplodeBomb(engine::Component& bomb, const UnitsBlast& blast,
                 const engine::SceneObject* effect, std::span<engine::Collider*> buffer);

}  // namespace Bowsiege
