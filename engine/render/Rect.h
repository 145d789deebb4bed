/*
 * Stores a rectangle as a corner and a size and converts to and from opposite corners, which is
 * how Intersect works.
 */
#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: x, y of its lower-left corner, then its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Rect() = default;
    Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    static Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Position() const { return {x, y}; }
    // Points on the edges count as inside, unlike in Overlaps: two unit squares side by side both
    // contain a point on their shared edge, yet do not overlap.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    Rect Intersect(const Rect& o) const {
        Vector2 lo = glm::max(Min(), o.Min()), hi = glm::min(Max(), o.Max());
        // Raising hi to lo gives rectangles that lie apart a size of zero instead of a negative
        // one.
        return MinMax(lo, glm::max(lo, hi));
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
