#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

namespace Bowsiege {

// A box marked out around a building in a scene; nothing reads it yet.
class BuildingArea final : public engine::Cloneable<BuildingArea, engine::Component> {
public:
    engine::Bounds bounds;
};

}  // namespace Bowsiege
