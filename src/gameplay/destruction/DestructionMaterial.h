#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Bowsiege {

// How one kind of masonry behaves; content/destruction.json fills it, and the values
// here are those of an entry that leaves a field out.
struct DestructionMaterialSettings {
    // Mass per cubic unit of a piece collider's world bounding box.
    float density = 50;
    // Factor applied to a piece's mass each time its body breaks it.
    float pieceDensity = 0.3f;
    // Layer mask of the other colliders whose collisions can break pieces.
    int breakLayers = 0;
    // The layer a piece moves to once it has broken off.
    int brokenPiecesLayer = 0;
    // A collision breaks pieces only when its impulse is greater than this.
    float breakThreshold = 70;
    // An explosion breaks a piece only when its damage after fall-off is greater than this.
    float damageResistance = 500;
    // Break radius = collision impulse ÷ this.
    float breakRadiusImpulse = 100;
    // Seconds a broken piece lies before it shrinks away.
    float fadeOutTime = 3;
};

// One kind of destructible structure (an asset: World::AddAsset<DestructionMaterial>).
class DestructionMaterial final : public engine::Object, public DestructionMaterialSettings {
public:
    explicit DestructionMaterial(std::string name = "DestructionMaterial",
                                 const DestructionMaterialSettings& settings = {})
        : Object(std::move(name)), DestructionMaterialSettings(settings) {}
};

}  // namespace Bowsiege
