/*
 * Checks the two routines that append a transformed unit quad or a six-sided cube to a pair of
 * vertex and index lists. The lists are only added to, so new indices start at the vertex count
 * found on entry. The tests follow the indices back to positions and compare face directions,
 * corner sets and planes, which catches flipped winding, misplaced faces and corners used twice.
 * The brick tests rely on the same 24 vertices and 36 indices per cube.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <tuple>
#include <vector>

#include "BrickFixture.h"
#include "gameplay/building/MeshUtils.h"

using namespace Bowsiege;
using building_test::FaceDirection;
using engine::Matrix4;
using engine::Vector3;

namespace {

constexpr float MESH_EPS = 1e-5f;

// Each argument is copied once, so an expression with a call in it is not evaluated three times.
// The do-while makes the whole a single statement, and a macro, unlike a function, reports
// failures at the calling line.
#define EXPECT_VEC_NEAR(a, b, eps)          \
    do {                                    \
        Vector3 a_ = (a), b_ = (b);         \
        EXPECT_NEAR(a_.x, b_.x, eps) << #a; \
        EXPECT_NEAR(a_.y, b_.y, eps) << #a; \
        EXPECT_NEAR(a_.z, b_.z, eps) << #a; \
    } while (0)

TEST(MeshUtilsQuad, AppendsItsTransformedCornersAndTwoTrianglesAfterWhatIsThere) {
    std::vector<Vector3> vertices(3, Vector3(9));
    std::vector<uint32_t> triangles{0, 1, 2};
    Matrix4 trs =
        glm::translate(Matrix4(1), Vector3(1, 2, 3)) * glm::scale(Matrix4(1), Vector3(2, 4, 1));
    MeshUtils::AddQuad(trs, vertices, triangles);

    ASSERT_EQ(vertices.size(), 7u);
    // The corners run from local (0.5, -0.5) through (0.5, 0.5) and (-0.5, 0.5) to (-0.5, -0.5).
    // The first lands at x = 1 + 2 x 0.5 = 2 and y = 2 - 4 x 0.5 = 0.
    EXPECT_VEC_NEAR(vertices[3], Vector3(2, 0, 3), MESH_EPS);
    EXPECT_VEC_NEAR(vertices[4], Vector3(2, 4, 3), MESH_EPS);
    EXPECT_VEC_NEAR(vertices[5], Vector3(0, 4, 3), MESH_EPS);
    EXPECT_VEC_NEAR(vertices[6], Vector3(0, 0, 3), MESH_EPS);
    // The new indices are the pattern 0 1 2, 0 2 3 shifted by the three vertices already there.
    EXPECT_EQ(triangles, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
}

TEST(MeshUtilsQuad, FacesItsPlusZSideWithClockwiseWinding) {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    MeshUtils::AddQuad(Matrix4(1), vertices, triangles);
    EXPECT_VEC_NEAR(FaceDirection(vertices, &triangles[0]), Vector3(0, 0, 1), MESH_EPS);
    EXPECT_VEC_NEAR(FaceDirection(vertices, &triangles[3]), Vector3(0, 0, 1), MESH_EPS);
}

// Six faces in a fixed order, each four vertices of its own facing outwards.
TEST(MeshUtilsCube, LaysSixOutwardFacesInFrontBackTopBottomRightLeftOrder) {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    MeshUtils::AddCube(Matrix4(1), vertices, triangles);
    ASSERT_EQ(vertices.size(), 24u);
    ASSERT_EQ(triangles.size(), 36u);

    const Vector3 order[6] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face);
        const Vector3& d = order[face];
        Vector3 centre(0);
        std::set<std::tuple<float, float, float>> corners;
        for (int k = 0; k < 4; ++k) {
            const Vector3& p = vertices[size_t(face * 4 + k)];
            centre += p * 0.25f;
            corners.insert({p.x, p.y, p.z});
            // Every corner lies on the face's plane, on the cube's surface.
            EXPECT_NEAR(glm::dot(p, d), 0.5f, MESH_EPS);
            // A unit cube's corner is sqrt(3 x 0.25) from its centre, so together with the plane
            // check this rules out points further inside the face.
            EXPECT_NEAR(glm::length(p), std::sqrt(0.75f), MESH_EPS);
        }
        // A set drops repeats, so four entries mean that no corner was laid twice.
        EXPECT_EQ(corners.size(), 4u);
        EXPECT_VEC_NEAR(centre, 0.5f * d, MESH_EPS);
        for (int t = 0; t < 2; ++t) {
            const uint32_t* tri = &triangles[size_t(face * 6 + t * 3)];
            for (int k = 0; k < 3; ++k) {
                // Faces share no vertices, which lets each keep a normal of its own; face 2, for
                // instance, may use only vertices 8 to 11.
                EXPECT_GE(tri[k], uint32_t(face * 4));
                EXPECT_LT(tri[k], uint32_t(face * 4 + 4));
            }
            EXPECT_VEC_NEAR(FaceDirection(vertices, tri), d, MESH_EPS);
        }
    }
}

TEST(MeshUtilsCube, SideFacesKeepTheirQuadsUpright) {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    MeshUtils::AddCube(Matrix4(1), vertices, triangles);
    // A quad's second corner is its local (0.5, 0.5): upper edge for faces that keep +y up.
    for (int face : {0, 1, 4, 5}) EXPECT_NEAR(vertices[size_t(face * 4 + 1)].y, 0.5f, MESH_EPS);
}

TEST(MeshUtilsCube, StartsItsIndicesAtItsFirstVertexAndFollowsItsTransform) {
    std::vector<Vector3> vertices(5, Vector3(0));
    std::vector<uint32_t> triangles(6, 0);
    Vector3 centre(4, -1, 2), size(0.5f, 0.3f, 0.1f);
    engine::Quaternion turn = engine::math::AngleAxis(30, engine::math::UP);
    Matrix4 trs =
        glm::translate(Matrix4(1), centre) * glm::mat4_cast(turn) * glm::scale(Matrix4(1), size);
    MeshUtils::AddCube(trs, vertices, triangles);

    ASSERT_EQ(vertices.size(), 29u);
    ASSERT_EQ(triangles.size(), 42u);
    // Five vertices were there already, so the first new index, after the six old ones, is 5 and
    // not 0.
    EXPECT_EQ(triangles[6], 5u);
    for (size_t i = 6; i < triangles.size(); i += 3) {
        // A turned, scaled cube still faces outwards everywhere.
        Vector3 mid =
            (vertices[triangles[i]] + vertices[triangles[i + 1]] + vertices[triangles[i + 2]]) /
            3.0f;
        EXPECT_GT(glm::dot(FaceDirection(vertices, &triangles[i]), mid - centre), 0);
    }
    // Its front face points where the turn sends +z.
    EXPECT_VEC_NEAR(FaceDirection(vertices, &triangles[6]), turn * Vector3(0, 0, 1), MESH_EPS);
    for (size_t i = 5; i < vertices.size(); ++i) {
        // Undoing the move and the turn leaves each corner at plus or minus half the size, here
        // (0.25, 0.15, 0.05) in absolute values.
        Vector3 local = glm::inverse(turn) * (vertices[i] - centre);
        EXPECT_VEC_NEAR(glm::abs(local), size * 0.5f, MESH_EPS);
    }
}

TEST(MeshUtilsCube, TopAndBottomCoverTheirWholeSquares) {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    MeshUtils::AddCube(Matrix4(1), vertices, triangles);
    for (int face : {2, 3}) {
        std::set<std::pair<float, float>> xz;
        for (int k = 0; k < 4; ++k) {
            const Vector3& p = vertices[size_t(face * 4 + k)];
            // Rounding to the nearest half absorbs float error, so 0.4999999 becomes 0.5 and the
            // sets can be compared exactly.
            xz.insert({std::round(p.x * 2) / 2, std::round(p.z * 2) / 2});
        }
        EXPECT_EQ(xz, (std::set<std::pair<float, float>>{
                          {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}}));
    }
}

}  // namespace
