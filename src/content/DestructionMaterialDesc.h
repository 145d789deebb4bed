#pragma once

#include "engine/content/ContentReader.h"
#include "gameplay/destruction/DestructionMaterial.h"

namespace Bowsiege {

// A kind of masonry in content/destruction.json: how heavy its pieces are and what it
// takes to knock them out. Every field is optional.
using DestructionMaterialDesc = DestructionMaterialSettings;

inline constexpr const char* DESTRUCTION_FILE = "destruction.json";

// {"density": > 0, "pieceDensity": 0..1, "breakLayers": [layer names], "brokenPiecesLayer":
// a layer name, "breakThreshold": >= 0, "damageResistance": >= 0, "breakRadiusImpulse": > 0,
// "fadeOutTime": >= 0}.
DestructionMaterialDesc ReadDestructionMaterial(engine::ContentObject& fields);

}  // namespace Bowsiege
