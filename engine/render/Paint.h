#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

// What a shape is filled with: one colour, or a gradient between two colours
// (straight alpha, blended in the colours' own gamma space as paint programs do).
class Paint {
public:
    Paint(Color solid);  // NOLINT(google-explicit-constructor): a colour is the plainest paint
    // `from` colour at `from`, `to` colour at `to`, held beyond both ends.
    static Paint Linear(Vector2 from, Vector2 to, Color fromColor, Color toColor);
    // `inner` at the centre, `outer` from `radius` outwards.
    static Paint Radial(Vector2 centre, float radius, Color inner, Color outer);

    Color At(Vector2 p) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Paint(Kind kind, Vector2 a, Vector2 b, float radius, Color first, Color second);

    Kind kind_;
    Vector2 a_{0}, b_{0};
    float radius_ = 0;
    Color first_, second_;
};

}  // namespace engine
