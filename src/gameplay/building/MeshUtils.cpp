/*
 * Builds a box from one quad shape placed six times. AddCube combines the caller's matrix with
 * each fixed face matrix, and AddQuad appends the four transformed corners and six indices,
 * leaving earlier contents alone.
 */
#include "gameplay/building/MeshUtils.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace Bowsiege::MeshUtils {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

namespace {

// Moves a quad from the cube's centre out to the face with outward direction
// d and turns its front (+z) onto d.
Matrix4 FaceTransform(const Vector3& d, const engine::Quaternion& turn) {
    // The quad turns about the centre before it moves out; the other order would swing the offset
    // round as well. For the top, d = (0, 1, 0) puts it at y = 0.5.
    return glm::translate(Matrix4(1), 0.5f * d) * glm::mat4_cast(turn);
}

const std::array<Matrix4, 6>& CubeFaces() {
    using engine::math::AngleAxis;
    using engine::math::RIGHT;
    using engine::math::UP;
    // Built on the first call and shared by later ones, since the faces don't depend on the brick.
    static const std::array<Matrix4, 6> faces = {
        FaceTransform({0, 0, 1}, engine::math::Identity()),
        FaceTransform({0, 0, -1}, AngleAxis(180, UP)),
        FaceTransform({0, 1, 0}, AngleAxis(-90, RIGHT)),
        FaceTransform({0, -1, 0}, AngleAxis(90, RIGHT)),
        FaceTransform({1, 0, 0}, AngleAxis(90, UP)),
        FaceTransform({-1, 0, 0}, AngleAxis(-90, UP)),
    };
    return faces;
}

}  // namespace

void AddCube(const Matrix4& trs, std::vector<Vector3>& vertices, std::vector<uint32_t>& triangles) {
    for (const Matrix4& face : CubeFaces()) AddQuad(trs * face, vertices, triangles);
}

void AddQuad(const Matrix4& trs, std::vector<Vector3>& vertices, std::vector<uint32_t>& triangles) {
    static constexpr std::array<Vector3, 4> CORNERS = {
        Vector3(0.5f, -0.5f, 0), Vector3(0.5f, 0.5f, 0), Vector3(-0.5f, 0.5f, 0),
        Vector3(-0.5f, -0.5f, 0)};
    // Taken before the corners are appended, so it is the index of the first one. With 16 vertices
    // present the triangles are 16, 17, 18 and 16, 18, 19, sharing the diagonal.
    auto b = uint32_t(vertices.size());
    for (const Vector3& corner : CORNERS) vertices.emplace_back(trs * Vector4(corner, 1));
    triangles.insert(triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

}  // namespace Bowsiege::MeshUtils
