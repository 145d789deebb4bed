#pragma once

#include "engine/core/Object.h"
#include "engine/physics/PhysicsMaterial.h"

namespace Bowsiege {

// How an arrow reacts to the surface it strikes.
enum class ArrowInteractions {
    Pierce = 0,           // sink into the hit point and stay there
    Bounce = 1,           // become a free rigid body and fall off
    PierceAndAttach = 2,  // sink in and ride along with the struck object
    Destroy = 3,          // remove the arrow
};

// One surface reaction of an arrow template: the reaction to a physics material.
struct ArrowInteractionSetting {
    ArrowInteractions arrowInteractions = ArrowInteractions::Pierce;
    engine::Ref<engine::PhysicsMaterial> material;
};

}  // namespace Bowsiege
