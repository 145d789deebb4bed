#pragma once

#include <string>

#include "content/DestructionMaterialDesc.h"
#include "engine/core/Object.h"

namespace Bowsiege {

// One kind of destructible structure (an asset: World::AddAsset<DestructionMaterial>).
// A new asset has the values a content entry gets for the fields it leaves out.
class DestructionMaterial final : public engine::Object {
public:
    explicit DestructionMaterial(std::string name = "DestructionMaterial",
                                 const DestructionMaterialDesc& desc = {})
        : Object(std::move(name)),
          density(desc.density),
          pieceDensity(desc.pieceDensity),
          breakLayers(desc.breakLayers),
          brokenPiecesLayer(desc.brokenPiecesLayer),
          breakThreshold(desc.breakThreshold),
          damageResistance(desc.damageResistance),
          breakRadiusImpulse(desc.breakRadiusImpulse),
          fadeOutTime(desc.fadeOutTime) {}

    // Mass per cubic unit of a piece collider's world bounding box.
    float density;
    // Factor applied to a piece's mass each time its body breaks it.
    float pieceDensity;
    // Layer mask of the other colliders whose collisions can break pieces.
    int breakLayers;
    int brokenPiecesLayer;
    // A collision breaks pieces only when its impulse is greater than this.
    float breakThreshold;
    // An explosion breaks a piece only when its damage after fall-off is greater than this.
    float damageResistance;
    // Break radius = collision impulse ÷ this.
    float breakRadiusImpulse;
    // Seconds a broken piece lies before it shrinks away.
    float fadeOutTime;
};

}  // namespace Bowsiege
