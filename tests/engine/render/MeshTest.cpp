/*
 * Checks the geometry that rendering relies on: normals computed from triangles, validation of
 * index lists, bounds, revision numbers and the built-in shapes. Triangles are clockwise as seen
 * from their front, and with the engine's left-handed axes cross(b - a, c - a) then points towards
 * the viewer. Vertices have to be set before the triangles that index them. The shape tests run
 * one set of winding and normal checks over each primitive.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

TEST(MeshNormals, AClockwiseQuadFacesTheSideItIsSeenClockwiseFrom) {
    // The corners and indices the brickwork uses for one quad: front-facing from +z.
    Mesh m;
    // For the first triangle the edges from corner 0 are (0, 1, 0) and (-1, 1, 0); their cross
    // product is (0, 0, 1), the expected normal.
    m.SetVertices({{0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2, 0, 2, 3}));
    m.RecalculateNormals();
    ASSERT_EQ(m.Normals().size(), 4u);
    for (auto& n : m.Normals()) ExpectNear(n, {0, 0, 1});
}

TEST(MeshNormals, ASharedVertexAveragesItsFacesByArea) {
    // Two triangles meeting at vertex 0: a large one facing +y and a small one facing +x.
    Mesh m;
    // The cross products are (0, 4, 0) and (1, 0, 0), each twice its triangle's area. Their sum
    // (1, 4, 0) has the same direction as the (0.5, 2, 0) expected for vertex 0.
    m.SetVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2, 0, 3, 4}));
    m.RecalculateNormals();
    ExpectNear(m.Normals()[1], {0, 1, 0});
    ExpectNear(m.Normals()[3], {1, 0, 0});
    // Areas 2 and 0.5: the +y face weighs four times as much.
    ExpectNear(m.Normals()[0], glm::normalize(Vector3(0.5f, 2, 0)));
}

TEST(MeshNormals, UnusedAndDegenerateVerticesGetAUsableNormal) {
    Mesh m;
    // The first three points lie on one line, so their triangle has no area, and the fourth
    // belongs to no triangle. Both cases add up to a zero vector, which cannot be normalized; the
    // test asks only for unit length, not for a direction.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 5, 5}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    m.RecalculateNormals();
    for (auto& n : m.Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
}

TEST(MeshTriangles, BadIndexListsAreRefusedAndTheOldTrianglesKept) {
    Mesh m("Wall");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    LogCapture log;
    // Two indices do not make a whole triangle; in the next call index 3 is one past the last of
    // three vertices.
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_EQ(m.Triangles(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error, "Mesh 'Wall'"), 2u);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Mesh 'Wall': index 3 is out of range for 3 vertices; set the vertices first"));
}

TEST(MeshTriangles, FewerVerticesClearTrianglesThatWouldReadPastThem) {
    Mesh m("Wall");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    ASSERT_TRUE(m.SetTriangles({0, 1, 3}));
    LogCapture log;
    // Index 3 was valid with four vertices but not with three, so the whole list is dropped and
    // one error is logged.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(m.Triangles().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "out of range"), 1u);
}

TEST(MeshBounds, FollowTheVertices) {
    Mesh m;
    // No single vertex holds all the extremes: the lowest y and the highest z come from the third,
    // the highest x and y from the second.
    m.SetVertices({{-1, 0, 2}, {3, 4, 2}, {1, -2, 6}});
    EXPECT_EQ(m.GetBounds().Min(), Vector3(-1, -2, 2));
    EXPECT_EQ(m.GetBounds().Max(), Vector3(3, 4, 6));
}

TEST(MeshRevision, ChangesWithTheContentsAndDiffersBetweenMeshes) {
    Mesh a, b;
    // Even two empty meshes differ, so a revision cannot be a count that starts afresh in each
    // mesh.
    EXPECT_NE(a.Revision(), b.Revision());
    uint64_t before = a.Revision();
    a.SetVertices({{0, 0, 0}});
    EXPECT_NE(a.Revision(), before);
}

struct PrimitiveCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the list below capture nothing.
    MeshPtr (*make)();
    size_t vertices;  // 0: not checked
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

// Every face of a primitive is wound clockwise as seen from outside and its
// stored normal points out of the shape, so the renderer's back-face culling
// keeps exactly the outside.
TEST_P(Primitive, FacesPointOutwardsAndAreWoundClockwiseFromOutside) {
    MeshPtr mesh = GetParam().make();
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Triangles();
    ASSERT_EQ(n.size(), v.size());
    ASSERT_FALSE(t.empty());
    if (GetParam().vertices) {
        EXPECT_EQ(v.size(), GetParam().vertices);
    }
    // True for the solid shapes and false for Quad and Plane, which are open sheets with no inside
    // to face away from.
    bool flat = std::string(GetParam().name) != "Quad" && std::string(GetParam().name) != "Plane";
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vector3 face = glm::cross(b - a, c - a);
        // A triangle without area has no facing direction to test.
        if (glm::length(face) < 1e-9f)
            continue;
        Vector3 centre = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(face, n[t[i]]), 0) << "triangle " << i / 3;
        if (flat) {
            // The solids surround the origin, so a face pointing outwards has a positive dot
            // product with its own centre.
            EXPECT_GT(glm::dot(face, centre), 0) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitive,
    ::testing::Values(PrimitiveCase{"Box", [] { return primitives::Box(); }, 24},
                      PrimitiveCase{"Sphere", [] { return primitives::Sphere(); }, 0},
                      PrimitiveCase{"Capsule", [] { return primitives::Capsule(); }, 0},
                      PrimitiveCase{"Cylinder", [] { return primitives::Cylinder(); }, 0},
                      PrimitiveCase{"Plane", [] { return primitives::Plane(); }, 0},
                      PrimitiveCase{"Quad", [] { return primitives::Quad(); }, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, PlaneFacesUpAndQuadFacesTheCamera) {
    MeshPtr plane = primitives::Plane(), quad = primitives::Quad();
    for (auto& n : plane->Normals()) EXPECT_EQ(n, Vector3(0, 1, 0));
    for (auto& n : quad->Normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
    EXPECT_EQ(primitives::Box({2, 4, 6})->GetBounds().Size(), Vector3(2, 4, 6));
    // The second argument is the full height with the caps included: 2, not 2 plus two radii of
    // 0.5.
    EXPECT_NEAR(primitives::Capsule(0.5f, 2)->GetBounds().Size().y, 2.0f, 1e-5f);
}
