#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Bowsiege {

class Unit;

// One seat of a castle, as the side fills it with a unit.
struct CastleSpawnPointInfo {
    // World space.
    engine::Vector3 position{0};
    // The Unit on the template seated here.
    engine::Ref<Unit> prefab;
    // The module that owns the seat.
    engine::Ref<engine::Transform> transform;
    // Whether the seated unit follows the module when it moves.
    bool dynamic = false;
};

}  // namespace Bowsiege
