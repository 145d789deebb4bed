#pragma once

#include "engine/core/Component.h"

namespace Bowsiege {

// Marks a collider's object as an anchor piece: when its body starts, the piece
// it gets never breaks and the body becomes kinematic. How a wall is held to the ground.
class DestructionBodyKinematic final
    : public engine::Cloneable<DestructionBodyKinematic, engine::Component> {};

}  // namespace Bowsiege
