/*
 * Builds flat-shaded meshes out of simple solids by reducing each solid to planar polygons. The
 * shape methods compute corners in the caller's frame, pass them through the current placement and
 * hand each polygon to one shared routine, which cleans it, orients it and appends it to the
 * vertex, normal, colour and index arrays. Placement is applied as a shape is added, so it must be
 * set beforehand. The final step copies the gathered arrays into a mesh and leaves the builder
 * unchanged.
 */
#include "content/models/LowPolyMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Bowsiege {

using namespace engine;

namespace {

constexpr float PI = 3.14159265358979f;
// Corners closer than this are one corner (the apex of a pyramid, a ball's pole).
constexpr float MERGE_DISTANCE = 1e-6f;
// Faces with less area than this are dropped rather than drawn as slivers.
constexpr float MIN_AREA = 1e-10f;

}  // namespace

Vector3 LowPolyMesh::Place(const Vector3& p) const {
    return Vector3(placement_ * Vector4(p, 1));
}

void LowPolyMesh::Face(std::vector<Vector3> corners, const Vector3& inside, const Color& color) {
    std::vector<Vector3> unique;
    for (const Vector3& c : corners)
        if (unique.empty() || glm::distance(unique.back(), c) > MERGE_DISTANCE)
            unique.push_back(c);
    // The list is a closed loop, so its last corner may coincide with the first: a Segment end of
    // zero y size gives corners 0 and 3 the same position.
    while (unique.size() > 1 && glm::distance(unique.back(), unique.front()) <= MERGE_DISTANCE)
        unique.pop_back();
    if (unique.size() < 3)
        return;
    // Newell's normal: robust for any planar polygon, whichever corner is the sharpest.
    Vector3 n(0), centroid(0);
    for (size_t i = 0; i < unique.size(); ++i) {
        const Vector3& a = unique[i];
        const Vector3& b = unique[(i + 1) % unique.size()];
        // For a closed loop these cross products sum to a vector along the normal, twice the
        // polygon's area long; a unit square gives length 2.
        n += glm::cross(a, b);
        centroid += a;
    }
    centroid /= float(unique.size());
    float area2 = glm::length(n);
    if (area2 * 0.5f < MIN_AREA)
        return;
    n /= area2;
    // The inside point decides the facing, so callers may list corners either way round, and a
    // mirroring placement needs no special case.
    if (glm::dot(n, centroid - inside) < 0) {
        std::reverse(unique.begin(), unique.end());
        n = -n;
    }
    auto base = uint32_t(vertices_.size());
    for (const Vector3& c : unique) {
        vertices_.push_back(c);
        normals_.push_back(n);
        colors_.push_back(color);
    }
    // A fan from the first corner, valid because the polygon is convex: a quad gives 0,1,2 and
    // 0,2,3.
    for (uint32_t i = 1; i + 1 < unique.size(); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void LowPolyMesh::Box(const Vector3& centre, const Vector3& size, const Color& color,
                      const Quaternion& rotation) {
    Vector3 h = size * 0.5f;
    Vector3 inside = Place(centre);
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<Vector3> c;
            for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                Vector3 p(0);
                p[axis] = sign * h[axis];
                p[u] = float(su) * h[u];
                p[v] = float(sv) * h[v];
                c.push_back(Place(centre + rotation * p));
            }
            Face(std::move(c), inside, color);
        }
}

void LowPolyMesh::Segment(const Vector3& from, const Vector3& to, const Vector2& fromSize,
                          const Vector2& toSize, const Vector3& side, const Color& color) {
    Vector3 axis = glm::normalize(to - from);
    // Only the part of `side` perpendicular to the axis counts; if it is parallel, a world axis
    // well away from the segment's own direction replaces it. `from` and `to` must differ, or the
    // axis has no direction.
    Vector3 s = side - axis * glm::dot(side, axis);
    s = glm::length(s) > 1e-6f
            ? glm::normalize(s)
            : glm::normalize(
                  glm::cross(axis, std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0)));
    Vector3 t = glm::cross(axis, s);
    auto ring = [&](const Vector3& end, const Vector2& size) {
        std::vector<Vector3> c;
        for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            c.push_back(
                Place(end + s * (float(su) * size.x * 0.5f) + t * (float(sv) * size.y * 0.5f)));
        return c;
    };
    // Both rings list corners in the same order, so equal indices join into planar sides. If
    // `toSize` is zero, the sides become triangles and that end face is dropped.
    std::vector<Vector3> a = ring(from, fromSize), b = ring(to, toSize);
    Vector3 inside = Place((from + to) * 0.5f);
    for (size_t i = 0; i < 4; ++i) {
        size_t j = (i + 1) % 4;
        Face({a[i], a[j], b[j], b[i]}, inside, color);
    }
    Face(a, inside, color);
    Face(b, inside, color);
}

void LowPolyMesh::Ball(const Vector3& centre, const Vector3& radii, int segments, int rings,
                       const Paint& paint) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto at = [&](int ring, int segment) {
        float theta = PI * float(ring) / float(rings);
        float phi = 2 * PI * float(segment % segments) / float(segments);
        // The radius is exactly zero at the poles, so corners there coincide and Face turns those
        // quads into triangles.
        float r = ring == 0 || ring == rings ? 0.0f : std::sin(theta);
        return Vector3(r * std::cos(phi), std::cos(theta), r * std::sin(phi));
    };
    Vector3 inside = Place(centre);
    for (int k = 0; k < rings; ++k)
        for (int j = 0; j < segments; ++j) {
            Vector3 corners[4] = {at(k, j), at(k, j + 1), at(k + 1, j + 1), at(k + 1, j)};
            Vector3 direction(0);
            std::vector<Vector3> placed;
            for (const Vector3& u : corners) {
                // Summed on the unit sphere, before radii and placement, so paint patterns ignore
                // stretching and turning.
                direction += u;
                placed.push_back(Place(centre + u * radii));
            }
            Face(std::move(placed), inside, paint(glm::normalize(direction)));
        }
}

void LowPolyMesh::Ball(const Vector3& centre, const Vector3& radii, int segments, int rings,
                       const Color& color) {
    Ball(centre, radii, segments, rings, [&color](const Vector3&) { return color; });
}

MeshPtr LowPolyMesh::Finish(std::string name) const {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(vertices_);
    mesh->SetNormals(normals_);
    mesh->SetColors(colors_);
    mesh->SetTriangles(indices_);
    return mesh;
}

}  // namespace Bowsiege
