#include "content/DestructionMaterialDesc.h"

#include "content/LayerNames.h"

namespace Bowsiege {

namespace {

// Lighter than this is a slip (a missing digit) that would give pieces no weight.
constexpr double MIN_DENSITY = 0.01;
// The break radius is the impulse divided by this; zero would break everything.
constexpr double MIN_BREAK_RADIUS_IMPULSE = 0.01;

}  // namespace

DestructionMaterialDesc ReadDestructionMaterial(engine::ContentObject& fields) {
    DestructionMaterialDesc m;
    const auto atLeastZero = engine::NumberRange::AtLeast(0);
    m.density =
        fields.Optional("density").Number(engine::NumberRange::AtLeast(MIN_DENSITY), m.density);
    m.pieceDensity = fields.Optional("pieceDensity").Number({0, 1}, m.pieceDensity);
    m.breakLayers = ReadLayerMask(fields.Optional("breakLayers"), m.breakLayers);
    m.brokenPiecesLayer = ReadLayer(fields.Optional("brokenPiecesLayer"), m.brokenPiecesLayer);
    m.breakThreshold = fields.Optional("breakThreshold").Number(atLeastZero, m.breakThreshold);
    m.damageResistance =
        fields.Optional("damageResistance").Number(atLeastZero, m.damageResistance);
    m.breakRadiusImpulse =
        fields.Optional("breakRadiusImpulse")
            .Number(engine::NumberRange::AtLeast(MIN_BREAK_RADIUS_IMPULSE), m.breakRadiusImpulse);
    m.fadeOutTime = fields.Optional("fadeOutTime").Number(atLeastZero, m.fadeOutTime);
    return m;
}

}  // namespace Bowsiege
