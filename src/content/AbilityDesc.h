#pragma once

#include <string>

#include "content/ArrowDesc.h"
#include "engine/content/ContentReader.h"

namespace Bowsiege {

// One bomb ability of content/abilities.json: how many units one use arms and
// the arrow of arrows.json they are armed with. The defaults are the ability's.
struct BombsAbilityDesc {
    std::string abilityName;
    std::string saveId;
    int unitsCount = 3;
    engine::ContentRef<ArrowDesc> bombArrow;
};

inline constexpr const char* ABILITIES_FILE = "abilities.json";

BombsAbilityDesc ReadBombsAbility(engine::ContentObject& fields);

}  // namespace Bowsiege
