#pragma once

#include "engine/content/ContentReader.h"
#include "engine/physics/PhysicsMaterial.h"

namespace Bowsiege {

// A named surface of content/materials.json: what colliders slide and bounce on, and
// what arrows look up to pierce, stick, bounce or break.
struct PhysicsMaterialDesc {
    float friction = 0.6f;    // 0 slides freely
    float bounciness = 0.0f;  // 0 no bounce, 1 keeps all speed
    engine::PhysicsMaterialCombine frictionCombine = engine::PhysicsMaterialCombine::Average;
    engine::PhysicsMaterialCombine bounceCombine = engine::PhysicsMaterialCombine::Average;
};

inline constexpr const char* MATERIALS_FILE = "materials.json";

// {"friction": 0..2, "bounciness": 0..1, "frictionCombine": "Average", "bounceCombine": ...};
// the combine modes are optional: "Average" (the default), "Minimum", "Multiply", "Maximum".
PhysicsMaterialDesc ReadPhysicsMaterial(engine::ContentObject& fields);

}  // namespace Bowsiege
