#pragma once

#include "gameplay/building/BuildingElement.h"

namespace Bowsiege {

// A BuildingElement by another name, for flat walls.
class BuildingWall final : public engine::Cloneable<BuildingWall, BuildingElement> {};

}  // namespace Bowsiege
