/*
 * Checks how the wall and cylinder surfaces turn a pair of 0 to 1 coordinates into a point and a
 * normal, and that Area gives the surface's real size, which for a cylinder is circumference by
 * height.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "BrickFixture.h"
#include "gameplay/building/CylinderSurface.h"
#include "gameplay/building/WallSurface.h"

using namespace Bowsiege;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float SURFACE_EPS = 1e-5f;
constexpr float PI = std::numbers::pi_v<float>;

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, SURFACE_EPS);
    EXPECT_NEAR(a.y, b.y, SURFACE_EPS);
    EXPECT_NEAR(a.z, b.z, SURFACE_EPS);
}

class SurfaceTest : public testing_support::HeadlessWorld {};

TEST_F(SurfaceTest, WallStartsAtTheElementOriginWhereverItsRectangleLies) {
    auto& wall = Make("Wall").AddComponent<WallSurface>();
    // The rectangle's corner at (-7, 5) must have no effect; only its size counts, so (0.25, 0.5)
    // gives 0.25 x 2 = 0.5 and 0.5 x 1.2 = 0.6.
    wall.bounds = engine::Rect(-7, 5, 2, 1.2f);
    EXPECT_EQ(wall.Area(), Vector2(2, 1.2f));
    ExpectNear(wall.GetPointOnSurface(0, 0), Vector3(0));
    ExpectNear(wall.GetPointOnSurface(0.25f, 0.5f), Vector3(0.5f, 0.6f, 0));
    ExpectNear(wall.GetPointOnSurface(1, 1), Vector3(2, 1.2f, 0));
    ExpectNear(wall.GetNormal(0.7f, 0.2f), Vector3(0, 0, 1));
}

TEST_F(SurfaceTest, CylinderRunsOnceRoundFromPlusXTowardsPlusZ) {
    auto& tower = Make("Tower").AddComponent<CylinderSurface>();
    tower.radius = 2;
    tower.height = 3;
    EXPECT_NEAR(tower.Area().x, 4 * PI, SURFACE_EPS);
    EXPECT_NEAR(tower.Area().y, 3, SURFACE_EPS);
    struct Case {
        float x, y;
        Vector3 point, normal;
    };
    // The first coordinate is a share of a full turn: 0.25 is 90 degrees, at +z with radius 2, and
    // 0.5 of height 3 is 1.5. At 1 the point meets the start again, so the seam closes.
    for (const Case& c :
         {Case{0, 0, {2, 0, 0}, {1, 0, 0}}, Case{0.25f, 0.5f, {0, 1.5f, 2}, {0, 0, 1}},
          Case{0.5f, 1, {-2, 3, 0}, {-1, 0, 0}}, Case{0.75f, 0.1f, {0, 0.3f, -2}, {0, 0, -1}},
          Case{1, 0, {2, 0, 0}, {1, 0, 0}}}) {
        SCOPED_TRACE(c.x);
        ExpectNear(tower.GetPointOnSurface(c.x, c.y), c.point);
        ExpectNear(tower.GetNormal(c.x, c.y), c.normal);
    }
}

}  // namespace
