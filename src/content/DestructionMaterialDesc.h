#pragma once

#include "engine/content/ContentReader.h"

namespace Bowsiege {

// A kind of masonry in content/destruction.json: how heavy its pieces are and what it
// takes to knock them out. Every field is optional; these are the values left out.
struct DestructionMaterialDesc {
    // Mass per cubic unit of a piece's bounding box.
    float density = 50;
    // Factor applied to a piece's mass each time it breaks off.
    float pieceDensity = 0.3f;
    // Layers whose colliders break pieces when they strike the body; written as a list.
    int breakLayers = 0;
    // The layer a piece moves to once it has broken off.
    int brokenPiecesLayer = 0;
    // A collision breaks pieces only above this impulse.
    float breakThreshold = 70;
    // An explosion breaks a piece only when its damage after fall-off is above this.
    float damageResistance = 500;
    // Impulse per unit of break radius.
    float breakRadiusImpulse = 100;
    // Seconds a broken piece lies before it shrinks away.
    float fadeOutTime = 3;
};

inline constexpr const char* DESTRUCTION_FILE = "destruction.json";

// {"density": > 0, "pieceDensity": 0..1, "breakLayers": [0..31, ...], "brokenPiecesLayer":
// 0..31, "breakThreshold": >= 0, "damageResistance": >= 0, "breakRadiusImpulse": > 0,
// "fadeOutTime": >= 0}.
DestructionMaterialDesc ReadDestructionMaterial(engine::ContentObject& fields);

}  // namespace Bowsiege
