#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace Bowsiege {

// Collects convex, bevel-free shapes into one flat-shaded mesh with a colour
// per face: no vertex is shared between faces, every face is wound clockwise
// as seen from outside (the renderer's front faces) and carries its own normal.
// Shapes are given in a frame of the caller's choosing and moved into the
// mesh's frame by the placement (the bowman builds each bone's mesh in the
// model's frame and places it by the inverse of the bone's pose).
class LowPolyMesh {
public:
    using Paint = std::function<engine::Color(const engine::Vector3& direction)>;

    // Applies to the shapes added after it; any affine matrix, mirrors included.
    void SetPlacement(const engine::Matrix4& placement) { placement_ = placement; }

    // A box of `size` (full edge lengths) around `centre`, turned by `rotation`.
    void Box(const engine::Vector3& centre, const engine::Vector3& size, const engine::Color& color,
             const engine::Quaternion& rotation = engine::math::Identity());
    // A four-sided prism from `from` to `to` whose ends are rectangles of
    // `fromSize` and `toSize`: x across `side`, y across the third axis. An end
    // of size zero is a point (a pyramid), of zero width or depth an edge (a wedge).
    void Segment(const engine::Vector3& from, const engine::Vector3& to,
                 const engine::Vector2& fromSize, const engine::Vector2& toSize,
                 const engine::Vector3& side, const engine::Color& color);
    // An ellipsoid of `segments` around its y axis and `rings` from pole to pole;
    // `paint` colours each face by the face's direction from the centre.
    void Ball(const engine::Vector3& centre, const engine::Vector3& radii, int segments, int rings,
              const Paint& paint);
    void Ball(const engine::Vector3& centre, const engine::Vector3& radii, int segments, int rings,
              const engine::Color& color);

    engine::MeshPtr Finish(std::string name) const;

private:
    // A planar convex polygon, corners in order around it (either way round);
    // coincident neighbours are merged and faces with no area skipped.
    void Face(std::vector<engine::Vector3> corners, const engine::Vector3& inside,
              const engine::Color& color);
    engine::Vector3 Place(const engine::Vector3& p) const;

    engine::Matrix4 placement_{1};
    std::vector<engine::Vector3> vertices_;
    std::vector<engine::Vector3> normals_;
    std::vector<engine::Color> colors_;
    std::vector<uint32_t> indices_;
};

}  // namespace Bowsiege
