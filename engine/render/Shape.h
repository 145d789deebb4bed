#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

// A filled region for the picture rasteriser, held as a signed distance in
// pixels (negative inside) and the box beyond which it is surely empty. Pixel
// space: origin at the top-left corner, y down, pixel (x, y) spans [x, x + 1).
// Shapes are values; the combinators build new ones and leave theirs alone.
// Every distance changes no faster than the point moves (none is scaled), which
// the rasteriser relies on to pass over tiles far from an edge.
class Shape {
public:
    using DistanceFn = std::function<float(Vector2)>;
    Shape(Rect bounds, DistanceFn distance);

    // An axis-aligned box, covered by exact pixel areas rather than distances.
    static Shape Box(Rect box);
    static Shape RoundedBox(Rect box, float radius);
    static Shape Circle(Vector2 centre, float radius);
    static Shape Ellipse(Vector2 centre, Vector2 radii);
    // A band `width` wide centred on the circle of that radius.
    static Shape Ring(Vector2 centre, float radius, float width);
    // Any simple or self-crossing outline, filled by the even-odd rule.
    static Shape Polygon(std::vector<Vector2> points);
    // `points` tips on the outer radius; the first points up, turned clockwise by `turnDegrees`.
    static Shape Star(Vector2 centre, int points, float outer, float inner, float turnDegrees = 0);
    // A stroke with round ends and joins.
    static Shape Segment(Vector2 a, Vector2 b, float width);
    static Shape Polyline(std::vector<Vector2> points, float width);

    // Outset by `by` pixels (inset when negative); corners round off as they grow.
    Shape Grown(float by) const;
    // The band `width` wide centred on this shape's edge.
    Shape Outline(float width) const;
    Shape Union(const Shape& other) const;
    Shape Minus(const Shape& other) const;
    Shape Intersect(const Shape& other) const;
    // Mirrored about the vertical line x = axisX.
    Shape MirroredX(float axisX) const;
    // Turned clockwise on screen (y down) about the pivot.
    Shape Rotated(Vector2 pivot, float degrees) const;
    Shape Moved(Vector2 offset) const;

    float Distance(Vector2 p) const { return distance_(p); }
    // The covered fraction of pixel (x, y), 0..1.
    float Coverage(int x, int y) const;
    Rect Bounds() const { return bounds_; }

private:
    Rect bounds_;
    DistanceFn distance_;
    std::optional<Rect> exactBox_;
};

}  // namespace engine
