/*
 * Describes filled shapes as functions from a point to a signed distance, and turns them into
 * pixel coverage. The basic shapes build such a function with a bounding box; the combinators
 * capture copies of their operands' functions and wrap them, so a result does not depend on the
 * operands' lifetime. Coverage samples the finished function once per pixel, except for a plain
 * box, whose exact rectangle survives only Moved.
 */
#include "engine/render/Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// Each side moves out by the amount, so width and height change by twice that.
Rect Grow(Rect r, float by) {
    return Rect(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by);
}

Rect Enclosing(Rect a, Rect b) {
    return Rect::MinMax(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

Rect PointsBounds(const std::vector<Vector2>& points) {
    if (points.empty())
        return {};
    Vector2 lo = points[0], hi = points[0];
    for (Vector2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

// Clamping t keeps the nearest point on the segment, which is what makes stroke ends round. A
// segment of zero length is measured as a point.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

// With y down, a positive angle turns clockwise on screen: a quarter turn takes (1, 0) to (0, 1),
// which points down.
Vector2 Turn(Vector2 v, float cosA, float sinA) {
    return {v.x * cosA - v.y * sinA, v.x * sinA + v.y * cosA};
}

// How much of [lo, lo + 1) the span [a, b) covers.
float SpanOverlap(float lo, float a, float b) {
    // For lo = 3 and a span from 3.25 to 10 this is 4 - 3.25 = 0.75; a span that misses the pixel
    // would come out negative, hence the floor of 0.
    return std::max(0.0f, std::min(lo + 1, b) - std::max(lo, a));
}

}  // namespace

Shape::Shape(Rect bounds, DistanceFn distance) : bounds_(bounds), distance_(std::move(distance)) {}

Shape Shape::Box(Rect box) {
    Vector2 centre = box.Center(), half = box.Size() * 0.5f;
    Shape s(box, [centre, half](Vector2 p) {
        // q is how far p lies past the sides on each axis. Outside, the length of its positive
        // part counts; inside, the larger negative part does. With half = (4, 2) and p 3 right of
        // the centre, q = (-1, -2) and the distance is -1.
        Vector2 q = glm::abs(p - centre) - half;
        return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f);
    });
    s.exactBox_ = box;
    return s;
}

Shape Shape::RoundedBox(Rect box, float radius) {
    Vector2 centre = box.Center(), half = box.Size() * 0.5f;
    // A radius above half the shorter side would leave no straight core to round off, so it is
    // capped there.
    float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    return Shape(box, [centre, half, r](Vector2 p) {
        Vector2 q = glm::abs(p - centre) - half + Vector2(r);
        return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    });
}

Shape Shape::Circle(Vector2 centre, float radius) {
    return Shape(Rect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius),
                 [centre, radius](Vector2 p) { return glm::length(p - centre) - radius; });
}

Shape Shape::Ellipse(Vector2 centre, Vector2 radii) {
    // A fine polygon: its distances are exact, an ellipse's are not in closed form.
    // Enough sides to keep every chord within 0.05 pixels of the curve.
    float r = std::max(radii.x, radii.y);
    // A chord of n sides strays about r * PI^2 / (2 * n^2) from the curve; setting that to 0.05
    // gives n = PI * sqrt(10 * r). A radius of 40 gives 62.8, so 63 sides, and a radius of 5 is
    // raised to 24.
    int sides = std::clamp(int(std::ceil(PI * std::sqrt(10 * std::max(r, 0.0f)))), 24, 160);
    std::vector<Vector2> points;
    points.reserve(size_t(sides));
    for (int i = 0; i < sides; ++i) {
        float a = 2 * PI * float(i) / float(sides);
        points.push_back(centre + Vector2(std::cos(a), std::sin(a)) * radii);
    }
    return Polygon(std::move(points));
}

Shape Shape::Ring(Vector2 centre, float radius, float width) {
    return Circle(centre, radius).Outline(width);
}

Shape Shape::Polygon(std::vector<Vector2> points) {
    // Taken before the lambda's capture moves the points away.
    Rect bounds = PointsBounds(points);
    return Shape(bounds, [v = std::move(points)](Vector2 p) {
        // Fewer than three points enclose nothing, so the distance is huge everywhere and coverage
        // is 0.
        if (v.size() < 3)
            return 1e9f;
        float d = glm::dot(p - v[0], p - v[0]);
        float sign = 1;
        // j trails i by one and starts at the last point, which closes the outline. d stays
        // squared until the end, so only one root is taken.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            Vector2 e = v[j] - v[i], w = p - v[i];
            float len2 = glm::dot(e, e);
            Vector2 b = w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
            d = std::min(d, glm::dot(b, b));
            // Each edge the horizontal ray from p crosses flips inside and outside.
            bool up = p.y >= v[i].y, down = p.y<v[j].y, left = e.x * w.y> e.y * w.x;
            if ((up && down && left) || (!up && !down && !left))
                sign = -sign;
        }
        return sign * std::sqrt(d);
    });
}

Shape Shape::Star(Vector2 centre, int points, float outer, float inner, float turnDegrees) {
    int n = std::max(points, 2);
    std::vector<Vector2> v;
    v.reserve(size_t(n) * 2);
    for (int i = 0; i < 2 * n; ++i) {
        // Angle 0 points up, as y runs down. Five tips give ten corners 36 degrees apart,
        // alternating between the outer and inner radius.
        float a = (turnDegrees * PI / 180) + PI * float(i) / float(n);
        float r = i % 2 == 0 ? outer : inner;
        v.push_back(centre + Vector2(std::sin(a), -std::cos(a)) * r);
    }
    return Polygon(std::move(v));
}

Shape Shape::Segment(Vector2 a, Vector2 b, float width) {
    return Polyline({a, b}, width);
}

// A single point gives a disc of the stroke's width, and no points give an empty shape.
Shape Shape::Polyline(std::vector<Vector2> points, float width) {
    float half = width * 0.5f;
    Rect bounds = Grow(PointsBounds(points), half);
    return Shape(bounds, [v = std::move(points), half](Vector2 p) {
        if (v.empty())
            return 1e9f;
        float d = glm::length(p - v[0]);
        for (size_t i = 1; i < v.size(); ++i) d = std::min(d, SegmentDistance(p, v[i - 1], v[i]));
        return d - half;
    });
}

Shape Shape::Grown(float by) const {
    // A negative amount leaves the box as it was, which still encloses the smaller shape.
    return Shape(Grow(bounds_, std::max(by, 0.0f)),
                 [d = distance_, by](Vector2 p) { return d(p) - by; });
}

Shape Shape::Outline(float width) const {
    float half = width * 0.5f;
    // The absolute value measures from the edge on either side. For a circle of radius 10 and
    // width 4, a point at 13 gets 3 - 2 = 1 (outside) and one at 9 gets 1 - 2 = -1 (inside).
    return Shape(Grow(bounds_, half),
                 [d = distance_, half](Vector2 p) { return std::abs(d(p)) - half; });
}

Shape Shape::Union(const Shape& other) const {
    return Shape(Enclosing(bounds_, other.bounds_),
                 [a = distance_, b = other.distance_](Vector2 p) { return std::min(a(p), b(p)); });
}

Shape Shape::Minus(const Shape& other) const {
    // Negating b swaps its inside and outside, so the maximum is negative only within a and
    // outside b. Cutting adds no area, so the bounds stay.
    return Shape(bounds_,
                 [a = distance_, b = other.distance_](Vector2 p) { return std::max(a(p), -b(p)); });
}

Shape Shape::Intersect(const Shape& other) const {
    return Shape(bounds_.Intersect(other.bounds_),
                 [a = distance_, b = other.distance_](Vector2 p) { return std::max(a(p), b(p)); });
}

Shape Shape::MirroredX(float axisX) const {
    Rect b = bounds_;
    // The old right edge becomes the new left one: a box from 2 to 5 mirrored about 10 runs from
    // 15 to 18.
    Rect mirrored(2 * axisX - b.x - b.width, b.y, b.width, b.height);
    return Shape(mirrored,
                 [d = distance_, axisX](Vector2 p) { return d(Vector2(2 * axisX - p.x, p.y)); });
}

Shape Shape::Rotated(Vector2 pivot, float degrees) const {
    float a = degrees * PI / 180, c = std::cos(a), s = std::sin(a);
    // All four corners are needed, since after a turn any of them may be the outermost.
    std::vector<Vector2> corners{bounds_.Min(), bounds_.Max(),
                                 Vector2(bounds_.x, bounds_.y + bounds_.height),
                                 Vector2(bounds_.x + bounds_.width, bounds_.y)};
    for (Vector2& corner : corners) corner = pivot + Turn(corner - pivot, c, s);
    // A point of the turned shape is where the turned-back point lies in this one.
    return Shape(PointsBounds(corners), [d = distance_, pivot, c, s](Vector2 p) {
        return d(pivot + Turn(p - pivot, c, -s));
    });
}

Shape Shape::Moved(Vector2 offset) const {
    Shape s(Rect(bounds_.x + offset.x, bounds_.y + offset.y, bounds_.width, bounds_.height),
            [d = distance_, offset](Vector2 p) { return d(p - offset); });
    // Keeping the exact rectangle lets a moved box still be covered by area, not by distance.
    if (exactBox_)
        s.exactBox_ = Rect(exactBox_->x + offset.x, exactBox_->y + offset.y, exactBox_->width,
                           exactBox_->height);
    return s;
}

float Shape::Coverage(int x, int y) const {
    if (exactBox_) {
        const Rect& b = *exactBox_;
        // The product of both overlaps is the covered area: a large box starting at (0.5, 0.5)
        // covers a quarter of pixel (0, 0).
        return SpanOverlap(float(x), b.x, b.x + b.width) *
               SpanOverlap(float(y), b.y, b.y + b.height);
    }
    // The distance at the pixel centre, read as the share of a one-pixel-wide
    // ramp across the edge: exact for straight edges along the axes.
    return std::clamp(0.5f - distance_(Vector2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
}

}  // namespace engine
