#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Bowsiege {

// A target a volley found on its trajectory, with the damage already on its way to it.
struct BarrageTarget {
    // The target's health when the volley was built.
    float health = 0;
    // The Damage of the arrows sent to it so far.
    float predictedDamage = 0;
    // 0..1.
    float hitChance = 1;
    // The collider's transform found when gathering.
    engine::Ref<engine::Transform> transform;

    bool operator==(const BarrageTarget& other) const {
        return health == other.health && predictedDamage == other.predictedDamage &&
               hitChance == other.hitChance && transform == other.transform;
    }
};

// Where an arrow of the volley ended, and how much it pulls the volley's middle.
struct BarrageHitPoint {
    engine::Vector3 point{0};
    float weigth = 0;
};

}  // namespace Bowsiege
