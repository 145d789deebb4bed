#include "content/DestructionMaterialDesc.h"

namespace Bowsiege {

namespace {

constexpr engine::IntegerRange LAYERS{0, 31};
// Lighter than this is a slip (a missing digit) that would give pieces no weight.
constexpr double MIN_DENSITY = 0.01;
// The break radius is the impulse divided by this; zero would break everything.
constexpr double MIN_BREAK_RADIUS_IMPULSE = 0.01;

// A list of layer numbers; left out, no layer.
int ReadLayerMask(engine::ContentValue value) {
    int mask = 0;
    for (int layer : value.Array([](engine::ContentValue& v) { return v.Integer(LAYERS, -1); }))
        if (layer >= 0)  // a rejected entry, reported already
            mask |= 1 << layer;
    return mask;
}

}  // namespace

DestructionMaterialDesc ReadDestructionMaterial(engine::ContentObject& fields) {
    DestructionMaterialDesc m;
    const auto atLeastZero = engine::NumberRange::AtLeast(0);
    m.density =
        fields.Optional("density").Number(engine::NumberRange::AtLeast(MIN_DENSITY), m.density);
    m.pieceDensity = fields.Optional("pieceDensity").Number({0, 1}, m.pieceDensity);
    m.breakLayers = ReadLayerMask(fields.Optional("breakLayers"));
    m.brokenPiecesLayer = fields.Optional("brokenPiecesLayer").Integer(LAYERS, m.brokenPiecesLayer);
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
