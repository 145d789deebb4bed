/*
 * Lays a grid of cubes over a surface, appending their geometry to the mesh's lists and recording
 * where each one begins. The settings are checked first, then the grid size and the room left in
 * 32-bit indices, so a refused build leaves the lists as they were. After that each grid cell gets
 * a surface point, a normal, a random turn and a random scale, which become one matrix for
 * MeshUtils::AddCube.
 */
#include "gameplay/building/BricksPattern.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "gameplay/building/MeshUtils.h"

namespace Bowsiege {

using engine::Vector3;

namespace {

// These must match what MeshUtils::AddCube appends per brick, since the index limit and the
// reservations are worked out from them.
constexpr double CUBE_VERTICES = 24;
constexpr double CUBE_INDICES = 36;

float Frac(float t) {
    return std::fmod(t, 1.0f);
}

std::string Describe(const Vector3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

}  // namespace

// Zero, negative and NaN sizes are refused before they are used as divisors; one bad setting is
// logged at a time, the size first.
bool BricksPattern::CheckSettings() const {
    const Vector3& s = brickBaseSize;
    std::ostringstream problem;
    // Written so that NaN fails too.
    if (!(s.x > 0 && s.y > 0 && s.z > 0))
        problem << "brickBaseSize " << Describe(s) << " must be above 0 on every axis";
    else if (!(brickRandomScale >= 0))
        problem << "brickRandomScale " << brickRandomScale << " must not be below 0";
    else
        return true;
    engine::Log::Error("BricksPattern on \"" + Owner().Name() + "\": " + problem.str() +
                       "; no bricks laid");
    return false;
}

void BricksPattern::BuildMeshImplementation(const MeshSurface& surface, BuildingMesh& mesh,
                                            std::vector<BuildingBlock>& blocks) const {
    if (!CheckSettings())
        return;
    const Vector3& s = brickBaseSize;
    engine::Vector2 area = surface.Area();
    // Single precision on purpose: 0.9 / 0.3 is 2.9999998 and makes 2 rows.
    float columnsExact = std::trunc(area.x / s.x);
    float rowsExact = std::trunc(area.y / s.y);
    // A surface narrower or lower than one brick gets none, without an error. NaN fails these
    // comparisons too.
    if (!(columnsExact > 0 && rowsExact > 0))
        return;
    auto& vertices = mesh.Vertices();
    auto& triangles = mesh.Triangles();
    // Block starts are 32-bit, and so are vertex indices.
    double bricks = double(columnsExact) * double(rowsExact);
    double limit = double(std::numeric_limits<int32_t>::max());
    // The totals are compared as doubles, before the conversions to int below, which a huge grid
    // would overflow. Starting from empty lists, the indices run out first: 59652323 bricks at 36
    // each still fit under 2147483647.
    if (double(vertices.size()) + bricks * CUBE_VERTICES > limit ||
        double(triangles.size()) + bricks * CUBE_INDICES > limit) {
        std::ostringstream message;
        message << "BricksPattern on \"" << Owner().Name() << "\": " << columnsExact << " x "
                << rowsExact << " bricks are more than one mesh can index; no bricks laid";
        engine::Log::Error(message.str());
        return;
    }
    int columns = int(columnsExact), rows = int(rowsExact);
    blocks.reserve(blocks.size() + size_t(bricks));
    vertices.reserve(vertices.size() + size_t(bricks * CUBE_VERTICES));
    triangles.reserve(triangles.size() + size_t(bricks * CUBE_INDICES));

    // Columns are the outer loop, so blocks run up one column before the next begins: brick (i, j)
    // is the call's block i * rows + j.
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            // The shift is divided by the column count to turn brick widths into a fraction of the
            // surface. With 4 columns and an offset of 0.25, row 2 shifts by 0.125, so column 3
            // lands at 0.875; in row 4 it reaches 0.75 + 0.25 = 1 and wraps to 0.
            float u =
                Frac(float(i) / float(columns) + Frac(brickOffsetPerY * float(j) / float(columns)));
            float v = float(j) / float(rows);
            // The half size goes along the element's own axes, also on a cylinder.
            Vector3 centre = surface.GetPointOnSurface(u, v) + 0.5f * s;
            Vector3 normal = surface.GetNormal(u, v);
            float turn = engine::Random::Range(-brickRandomRotation, brickRandomRotation);
            // The random turn applies first, about the brick's own up axis; then its depth axis is
            // pointed along the normal.
            engine::Quaternion rotation = engine::math::LookRotation(normal, engine::math::UP) *
                                          engine::math::AngleAxis(turn, engine::math::UP);
            // One draw scales all three axes, so the brick keeps its proportions.
            Vector3 size = s * engine::Random::Range(1.0f, 1.0f + brickRandomScale);
            // Read from the right: the unit cube is scaled, then rotated, then moved. Scaling
            // after the rotation would skew a turned brick.
            engine::Matrix4 trs = glm::translate(engine::Matrix4(1), centre) *
                                  glm::mat4_cast(rotation) * glm::scale(engine::Matrix4(1), size);

            BuildingBlock block;
            // Both starts must be read before AddCube grows the lists. In lists that began empty,
            // the third brick starts at vertex 48 and index 72.
            block.startVertex = int(vertices.size());
            block.startTriangle = int(triangles.size());
            block.bounds = engine::Bounds(centre, size);
            MeshUtils::AddCube(trs, vertices, triangles);
            blocks.push_back(block);
        }
}

}  // namespace Bowsiege
