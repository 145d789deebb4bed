#pragma once

#include "engine/content/ContentReader.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Color.h"

namespace Bowsiege {

// One segment template of the ground strip. The top of a flat piece is at its
// bounds' centre, where a castle placed on it stands; a rise climbs and a fall
// drops by half its bounds' height from its left end to its right end.
struct GroundSegmentDesc {
    engine::Bounds bounds;
    bool canCastleBePlaced = false;
};

// content/ground.json: the battle's strip of ground.
struct GroundDesc {
    // Where the strip starts.
    engine::Vector3 offset{0};
    GroundSegmentDesc flat;
    GroundSegmentDesc up;
    GroundSegmentDesc down;
    // How far the earth reaches below the grass.
    float earthDepth = 20;
    float grassThickness = 0.4f;
    engine::Color grass = engine::colors::Hex("#7BC86C");
    engine::Color earth = engine::colors::Hex("#A9784F");
};

inline constexpr const char* GROUND_FILE = "ground.json";

// {"offset": [x, y, z], "flat": segment, "up": segment, "down": segment, "earthDepth",
//  "grassThickness", "grass": "#RRGGBB", "earth": "#RRGGBB"}
// segment: {"center": [x, y, z], "size": [x, y, z], "canCastleBePlaced": bool}
GroundDesc ReadGround(engine::ContentObject& fields);

}  // namespace Bowsiege
