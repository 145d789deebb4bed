#pragma once

#include "engine/core/Component.h"

namespace Bowsiege {

// Marks the scene object that holds the battle's ability buttons; it does nothing itself.
class AbillitiesContainer final : public engine::Cloneable<AbillitiesContainer, engine::Component> {};

}  // namespace Bowsiege
