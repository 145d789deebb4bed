#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Bowsiege {

// One blow. Arrows fill every field; explosions leave `transform` empty and
// `point` zero; a falling body gives its mass as damage and its velocity as force.
struct DamageInfo {
    float damage = 0;
    // The struck scene transform, or empty.
    engine::Ref<engine::Transform> transform;
    // The push, for a unit's ragdoll.
    engine::Vector3 force{0};
    // Where it struck; zero for explosions and self-inflicted damage.
    engine::Vector3 point{0};
};

}  // namespace Bowsiege
