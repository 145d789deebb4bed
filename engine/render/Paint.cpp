/*
 * Computes the fill colour at a point by reducing the position to one number t, clamped to 0..1,
 * and blending the two stored colours by it. The factories store the gradient's geometry and At()
 * does the rest; a solid paint skips the blend.
 */
#include "engine/render/Paint.h"

#include <algorithm>

namespace engine {

Paint::Paint(Color solid) : kind_(Kind::Solid), first_(solid), second_(solid) {}

Paint::Paint(Kind kind, Vector2 a, Vector2 b, float radius, Color first, Color second)
    : kind_(kind), a_(a), b_(b), radius_(radius), first_(first), second_(second) {}

Paint Paint::Linear(Vector2 from, Vector2 to, Color fromColor, Color toColor) {
    return Paint(Kind::Linear, from, to, 0, fromColor, toColor);
}

Paint Paint::Radial(Vector2 centre, float radius, Color inner, Color outer) {
    return Paint(Kind::Radial, centre, centre, radius, inner, outer);
}

Color Paint::At(Vector2 p) const {
    float t = 0;
    switch (kind_) {
        case Kind::Solid:
            return first_;
        case Kind::Linear: {
            Vector2 axis = b_ - a_;
            float len2 = glm::dot(axis, axis);
            // Projects p onto the axis: from (0, 0) to (10, 0), the point (2.5, 7) gives 25 / 100
            // = 0.25. If both ends coincide, the first colour is used everywhere.
            t = len2 > 0 ? glm::dot(p - a_, axis) / len2 : 0;
            break;
        }
        case Kind::Radial:
            // A radius of 0 or less gives the outer colour everywhere, the centre included.
            t = radius_ > 0 ? glm::length(p - a_) / radius_ : 1;
            break;
    }
    return colors::Lerp(first_, second_, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace engine
