#pragma once

#include <optional>
#include <vector>

#include "content/PhysicsMaterialDesc.h"
#include "content/models/ArrowModel.h"
#include "engine/content/ContentReader.h"
#include "gameplay/battle/ArrowInteractions.h"

namespace Bowsiege {

// How an arrow of content/arrows.json reacts to one named surface of materials.json.
struct ArrowInteractionDesc {
    engine::ContentRef<PhysicsMaterialDesc> material;
    ArrowInteractions reaction = ArrowInteractions::Pierce;
};

struct TrailDesc {
    float width = 0.06f;  // metres at the arrow
    float time = 0.5f;    // seconds a point of the trail lives
    engine::Vector4 color{1, 1, 1, 1};
};

// One arrow template of content/arrows.json: its flight, damage, surface reactions,
// trail and look. The defaults are the arrow component's.
struct ArrowDesc {
    int hitMask = 0;
    int ragdollMask = 0;
    float hitDamage = 5;
    float arrowLength = 1;
    float cameraShake = 1;
    float hitForce = 10;
    float torqueRange = 45;
    float offset = 0;
    std::vector<ArrowInteractionDesc> interactions;
    TrailDesc trail;
    // The arrow's "_MainColor" on each side; left out, the look stays as drawn.
    std::optional<engine::Vector4> playerColor;
    std::optional<engine::Vector4> aiColor;
    ArrowLook look;
};

inline constexpr const char* ARROWS_FILE = "arrows.json";

ArrowDesc ReadArrow(engine::ContentObject& fields);

}  // namespace Bowsiege
