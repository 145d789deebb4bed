#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Bowsiege {

class Unit;

// A kind of unit as the castles seat it: the template to copy and the spacing
// between seats. A data asset, kept by the world (World::AddAsset).
class UnitArchetype final : public engine::Object {
public:
    explicit UnitArchetype(std::string name = "Unit Archetype") : Object(std::move(name)) {}

    // The Unit on a template.
    engine::Ref<Unit> prefab;
    // World units between neighbouring seats.
    float radius = 1;
};

}  // namespace Bowsiege
