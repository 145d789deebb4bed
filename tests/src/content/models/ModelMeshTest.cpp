/*
 * Builds the bowman, the arrows and a few primitive shapes, and hands the resulting meshes to one
 * shared checker that walks their triangles. The checker identifies corners by position rather
 * than by index, so a flat-shaded mesh with repeated vertices can still be tested for a closed
 * surface. The model tests need the fixture's world, because they read their meshes back from
 * components there; the shape tests use the mesh builder alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "content/models/ArrowModel.h"
#include "content/models/BowmanModel.h"
#include "content/models/LowPolyMesh.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

using Point = std::tuple<long, long, long>;

// Rounds to a grid of 1/10000 unit, so that corners reached by different calculations compare
// equal: 0.30001 and 0.3 both become 3000.
Point Key(const Vector3& v) {
    auto q = [](float f) { return long(std::lround(double(f) * 1e4)); };
    return {q(v.x), q(v.y), q(v.z)};
}

// Checks that a mesh is drawable and shades flat and closed: real triangles,
// unit normals that agree with the clockwise winding, every edge met by a
// neighbouring face running it the other way, and faces looking outwards.
void ExpectSoundMesh(const Mesh& mesh) {
    SCOPED_TRACE(mesh.Name());
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& tri = mesh.Triangles();
    ASSERT_FALSE(tri.empty());
    ASSERT_EQ(n.size(), v.size());
    ASSERT_EQ(mesh.Colors().size(), v.size());
    // Counts directed edges by corner position, so A to B and B to A are separate entries.
    std::map<std::pair<Point, Point>, int> edges;
    double volume = 0;
    for (size_t i = 0; i < tri.size(); i += 3) {
        const Vector3 &a = v[tri[i]], &b = v[tri[i + 1]], &c = v[tri[i + 2]];
        Vector3 face = glm::cross(b - a, c - a);
        // The cross product is twice the triangle's area. This has to be checked before
        // normalizing, which would divide by zero for a collapsed triangle.
        ASSERT_GT(glm::length(face) * 0.5f, 1e-9f) << "triangle " << i / 3 << " has no area";
        face = glm::normalize(face);
        for (int k = 0; k < 3; ++k) {
            const Vector3& normal = n[tri[i + size_t(k)]];
            ASSERT_NEAR(glm::length(normal), 1, 1e-4f);
            // A dot product of 0.999 allows about 2.6 degrees between the stored normal and the
            // face.
            ASSERT_GT(glm::dot(face, normal), 0.999f) << "triangle " << i / 3;
        }
        edges[{Key(a), Key(b)}]++;
        edges[{Key(b), Key(c)}]++;
        edges[{Key(c), Key(a)}]++;
        // Signed volume of the tetrahedron from the origin to this triangle. Over a closed surface
        // the sum does not depend on where the origin lies, and it is positive when the winding
        // makes the face normals point outwards.
        volume += double(glm::dot(a, glm::cross(b, c))) / 6;
    }
    int open = 0;
    for (auto& [edge, count] : edges) {
        // Counts are compared, not mere presence: where two solids touch along an edge, it may run
        // twice one way and must then run twice back.
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count)
            ++open;
    }
    EXPECT_EQ(open, 0) << "edges without a matching neighbour";
    EXPECT_GT(volume, 0) << "faces turned inwards";
}

class ModelMeshes : public testing_support::HeadlessWorld {};

}  // namespace

TEST_F(ModelMeshes, EveryBowmanPartIsASoundFlatShadedMesh) {
    Bowsiege::BowmanParts bowman = Bowsiege::BuildBowman(world);
    for (auto& r : bowman.renderers) {
        const MeshPtr& mesh = r->Owner().GetComponent<MeshFilter>()->SharedMesh();
        ASSERT_TRUE(mesh);
        ExpectSoundMesh(*mesh);
    }
}

TEST_F(ModelMeshes, BothArrowsAreSoundFlatShadedMeshes) {
    for (const Bowsiege::ArrowLook& look : {Bowsiege::ArrowLook{}, Bowsiege::BombArrowLook()}) {
        Bowsiege::ArrowParts arrow = Bowsiege::BuildArrow(world, look);
        ExpectSoundMesh(*arrow.nock->Owner().GetComponent<MeshFilter>()->SharedMesh());
    }
}

TEST(LowPolyMesh, ShapesFaceOutwardsUnderAMirroringPlacement) {
    // A mirror flips the corners' order; faces must still look out of the shape.
    for (float mirror : {1.0f, -1.0f}) {
        SCOPED_TRACE(mirror);
        Bowsiege::LowPolyMesh m;
        m.SetPlacement(glm::scale(Matrix4(1), Vector3(mirror, 1, 1)));
        m.Box(Vector3(1, 0, 0), Vector3(0.5f, 1, 2), colors::WHITE,
              math::AngleAxis(30, Vector3(0, 1, 0)));
        m.Segment(Vector3(0), Vector3(0, 1, 0.2f), Vector2(0.3f), Vector2(0), Vector3(1, 0, 0),
                  colors::WHITE);
        m.Ball(Vector3(0, 2, 0), Vector3(0.4f, 0.5f, 0.3f), 8, 6, colors::WHITE);
        ExpectSoundMesh(*m.Finish("Shapes"));
    }
}

TEST(LowPolyMesh, PointedAndEdgeEndsLeaveNoSlivers) {
    struct Case {
        const char* what;
        Vector2 end;
        // The box has six quads of two triangles, 12. The pyramid has two for its base and one for
        // each of four sides, 6. The wedge has two for its base, four for two quad sides and two
        // for the triangular ones, 8.
        size_t triangles;
    };
    // Four sides and a base; a point adds no cap, an edge turns two sides into triangles.
    for (Case c : {Case{"box", Vector2(0.2f), 12}, Case{"pyramid", Vector2(0), 6},
                   Case{"wedge", Vector2(0.2f, 0), 8}}) {
        SCOPED_TRACE(c.what);
        Bowsiege::LowPolyMesh m;
        m.Segment(Vector3(0), Vector3(0, 0, 1), Vector2(0.4f), c.end, Vector3(0, 1, 0),
                  colors::WHITE);
        MeshPtr mesh = m.Finish(c.what);
        EXPECT_EQ(mesh->Triangles().size() / 3, c.triangles);
        ExpectSoundMesh(*mesh);
    }
}
