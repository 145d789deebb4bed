#pragma once

#include "content/ArrowDesc.h"
#include "content/models/BowmanModel.h"
#include "gameplay/battle/UnitTemplate.h"
#include "engine/content/ContentReader.h"

namespace Bowsiege {

// One unit template of content/units.json: the bowman's health and death, how it
// grows with its level, the arrow it looses, and its look and body. The defaults are
// the unit component's.
struct UnitDesc {
    engine::ContentRef<ArrowDesc> arrow;
    UnitSettings settings;
    BowmanLook look;
    BowmanPhysics physics;  // its layers come from the game's layer table, not from content
};

// One archetype of content/archetypes.json: a unit template and the spacing castles
// seat it with.
struct UnitArchetypeDesc {
    engine::ContentRef<UnitDesc> unit;
    float radius = 1;
};

inline constexpr const char* UNITS_FILE = "units.json";
inline constexpr const char* ARCHETYPES_FILE = "archetypes.json";

UnitDesc ReadUnit(engine::ContentObject& fields);
UnitArchetypeDesc ReadUnitArchetype(engine::ContentObject& fields);

}  // namespace Bowsiege
