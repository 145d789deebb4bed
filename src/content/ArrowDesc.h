#pragma once

#include <optional>
#include <vector>

#include "content/PhysicsMaterialDesc.h"
#include "content/models/ArrowModel.h"
#include "engine/content/ContentReader.h"
#include "gameplay/battle/ArrowInteractions.h"
#include "gameplay/battle/ArrowTemplate.h"
#include "gameplay/targets/ArrowExplosionTemplate.h"

namespace Bowsiege {

// How an arrow of content/arrows.json reacts to one named surface of materials.json.
struct ArrowInteractionDesc {
    engine::ContentRef<PhysicsMaterialDesc> material;
    ArrowInteractions reaction = ArrowInteractions::Pierce;
};

// One arrow template of content/arrows.json: its flight, damage, surface reactions by
// the names of materials.json, trail and look, and for a bomb its explosion.
struct ArrowDesc {
    // Everything but the reactions, which name surfaces until the world has them.
    ArrowSettings settings;
    std::vector<ArrowInteractionDesc> interactions;
    ArrowLook look;
    // Only a bomb arrow has one.
    std::optional<ArrowExplosionSettings> explosion;
};

inline constexpr const char* ARROWS_FILE = "arrows.json";

ArrowDesc ReadArrow(engine::ContentObject& fields);

}  // namespace Bowsiege
