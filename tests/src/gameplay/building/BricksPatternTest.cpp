/*
 * Builds small walls and cylinders of bricks and checks how many are laid, where they sit, which
 * way they face and which settings are refused. A brick is recorded both as a block, with bounds
 * and start offsets, and as a run of vertices and indices in the element's mesh, so the helpers
 * follow a block's offsets into the mesh and compare the two. Exact positions are checked with
 * jitter switched off; with jitter on, the test seeds the engine's generator and replays its
 * draws. Nothing is laid until Build, so settings can be changed up to then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <set>
#include <string>

#include "BrickFixture.h"
#include "engine/core/Log.h"

using namespace Bowsiege;
using building_test::BRICK;
using building_test::FaceDirection;
using engine::Vector3;

namespace {

// Far below the 0.125 by which one row is shifted against the next.
constexpr float LAYOUT_EPS = 1e-4f;

class BricksPatternTest : public building_test::BrickFixture {
protected:
    // The outward direction of a brick's front face, its first quad.
    static Vector3 FrontOf(const BuildingElement& element, const BuildingBlock& block) {
        // startTriangle counts indices and not triangles, so it leads straight to the three
        // corners of the brick's first triangle.
        return FaceDirection(element.mesh->Vertices(),
                             &element.mesh->Triangles()[size_t(block.startTriangle)]);
    }
    // The box around a brick's own 24 vertices.
    static engine::Bounds BoxOf(const BuildingElement& element, const BuildingBlock& block) {
        const auto& v = element.mesh->Vertices();
        // Starts as an empty box on the first vertex, as one that began at the origin would always
        // contain the origin.
        engine::Bounds box(v[size_t(block.startVertex)], Vector3(0));
        for (int k = 1; k < 24; ++k) box.Encapsulate(v[size_t(block.startVertex + k)]);
        return box;
    }
    static std::set<float> RowHeights(const BuildingElement& element) {
        // The set compares floats exactly, so it counts rows only while all bricks of a row get
        // the very same centre height.
        std::set<float> heights;
        for (const auto& b : element.blocks) heights.insert(b.bounds.center.y);
        return heights;
    }
};

struct CountCase {
    const char* name;
    bool cylinder;
    float width;  // or radius
    float height;
    int columns;
    int rows;
};
// Lets googletest print a failing case by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const CountCase& c) {
    return out << c.name;
}

class BrickCounts : public BricksPatternTest, public testing::WithParamInterface<CountCase> {};

TEST_P(BrickCounts, LaysAsManyWholeBricksAsFitEachWay) {
    const CountCase& c = GetParam();
    BuildingElement& element = c.cylinder ? Cylinder(c.width, c.height) : Wall(c.width, c.height);
    element.Build();

    int bricks = c.columns * c.rows;
    ASSERT_EQ(element.blocks.size(), size_t(bricks));
    // Six faces with four corners each make 24 vertices, and two triangles per face make 36
    // indices.
    EXPECT_EQ(element.mesh->Vertices().size(), size_t(bricks) * 24);
    EXPECT_EQ(element.mesh->Triangles().size(), size_t(bricks) * 36);
    // A wall too narrow for one brick still has room for 4 rows but holds no bricks, so no heights
    // are found.
    EXPECT_EQ(RowHeights(element).size(), size_t(bricks > 0 ? c.rows : 0));
    for (int k = 0; k < bricks; ++k) {
        // Bricks are packed without gaps: brick 3 starts at vertex 72 and index 108.
        EXPECT_EQ(element.blocks[size_t(k)].startVertex, 24 * k);
        EXPECT_EQ(element.blocks[size_t(k)].startTriangle, 36 * k);
    }
    EXPECT_EQ(element.filter->SharedMesh()->IndexCount(), size_t(bricks) * 36);
}

// Counts round down in single precision. 1.2 is exactly four times 0.3 there, so it keeps its
// fourth row, while 0.9 loses its third. A negative width counts as 0 columns.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, BrickCounts,
    testing::Values(CountCase{"Wall2x1_2", false, 2.0f, 1.2f, 4, 4},
                    // 0.9 / 0.3 is 2.9999998 in single precision: two rows, not three.
                    CountCase{"Wall0_9High", false, 2.0f, 0.9f, 4, 2},
                    CountCase{"OneBrick", false, 0.5f, 0.3f, 1, 1},
                    CountCase{"NarrowerThanABrick", false, 0.4f, 1.2f, 0, 4},
                    CountCase{"LowerThanABrick", false, 2.0f, 0.2f, 4, 0},
                    CountCase{"NegativeWidth", false, -2.0f, 1.2f, 0, 4},
                    // 2 pi / 0.5 is 12.57: twelve columns round.
                    CountCase{"Cylinder", true, 1.0f, 0.6f, 12, 2},
                    CountCase{"CylinderWithoutRadius", true, 0.0f, 0.6f, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Column i, row j starts at u = frac(i / columns + frac(0.25 j / columns)) of the
// wall's width; centres sit half a brick further along each axis.
TEST_F(BricksPatternTest, EachRowStartsAQuarterBrickFurtherAlongAndWrapsRound) {
    BuildingElement& wall = Wall(2.0f, 2.4f, false);  // 4 columns, 8 rows
    wall.Build();
    ASSERT_EQ(wall.blocks.size(), 32u);
    struct Case {
        int column, row;
        float x;
    };
    // Column 1, row 1 starts at 0.25 + 0.0625 = 0.3125 of the width, so at 0.625, and its centre
    // is at 0.875. Only the start wraps: the brick in column 3, row 3 begins at 1.875 and reaches
    // past the wall's end at 2.
    for (const Case& c : {Case{0, 0, 0.25f}, Case{0, 1, 0.375f}, Case{0, 2, 0.5f},
                          Case{1, 1, 0.875f}, Case{3, 3, 2.125f},
                          // 0.75 + 0.25: the last column's row 4 wraps to the wall's start.
                          Case{3, 4, 0.25f}, Case{2, 5, 1.875f}}) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row);
        // Bottom to top within a column, columns left to right.
        const BuildingBlock& b = wall.blocks[size_t(c.column * 8 + c.row)];
        EXPECT_NEAR(b.bounds.center.x, c.x, LAYOUT_EPS);
        EXPECT_NEAR(b.bounds.center.y, 0.3f * float(c.row) + 0.15f, LAYOUT_EPS);
        EXPECT_NEAR(b.bounds.center.z, 0.05f, LAYOUT_EPS);
    }
}

TEST_F(BricksPatternTest, WithoutJitterEveryBrickIsExactlyTheBaseSizeFacingTheWall) {
    BuildingElement& wall = Wall(2.0f, 1.2f, false);
    wall.Build();
    for (const BuildingBlock& b : wall.blocks) {
        // The fixture leaves brickBaseSize alone, so this also holds the pattern's default to 0.5
        // × 0.3 × 0.1.
        EXPECT_EQ(b.bounds.Size(), BRICK);
        engine::Bounds box = BoxOf(wall, b);
        EXPECT_NEAR(glm::distance(box.center, b.bounds.center), 0, LAYOUT_EPS);
        EXPECT_NEAR(glm::distance(box.Size(), BRICK), 0, LAYOUT_EPS);
        EXPECT_NEAR(glm::distance(FrontOf(wall, b), Vector3(0, 0, 1)), 0, LAYOUT_EPS);
    }
}

TEST_F(BricksPatternTest, OnACylinderEachBrickFacesOutwardsWhereItSits) {
    BuildingElement& tower = Cylinder(1, 0.6f, false);
    tower.Build();
    ASSERT_EQ(tower.blocks.size(), 24u);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 2; ++j) {
            SCOPED_TRACE(testing::Message() << "column " << i << " row " << j);
            const BuildingBlock& b = tower.blocks[size_t(i * 2 + j)];
            float u = std::fmod(float(i) / 12 + std::fmod(0.25f * float(j) / 12, 1.0f), 1.0f);
            float a = u * 2 * std::numbers::pi_v<float>;
            // With a radius of 1 the normal is also the point on the surface. Column 3, row 0 has
            // u = 0.25, so the normal is (0, 0, 1) and the centre (0.25, 0.15, 1.05).
            Vector3 normal(std::cos(a), 0, std::sin(a));
            // The half-size offset is along the element's axes, not the cylinder's.
            Vector3 centre = Vector3(normal.x, 0.3f * float(j), normal.z) + 0.5f * BRICK;
            EXPECT_NEAR(glm::distance(b.bounds.center, centre), 0, LAYOUT_EPS);
            EXPECT_NEAR(glm::distance(FrontOf(tower, b), normal), 0, LAYOUT_EPS);
            EXPECT_NEAR(glm::distance(BoxOf(tower, b).center, centre), 0, LAYOUT_EPS);
        }
}

// Per brick the turn is drawn first, then the scale, from the engine's generator.
TEST_F(BricksPatternTest, JitterTurnsAboutUpThenScalesUniformlyInItsRanges) {
    engine::Random::InitState(42);
    std::vector<float> turns, scales;
    for (int k = 0; k < 16; ++k) {
        turns.push_back(engine::Random::Range(-10.0f, 10.0f));
        scales.push_back(engine::Random::Range(1.0f, 1.2f));
    }
    // Rewinds the generator so that Build meets the draws noted above. An extra draw while the
    // wall is made, or a different order within a brick, would shift all values after it.
    engine::Random::InitState(42);
    BuildingElement& wall = Wall(2.0f, 1.2f);
    wall.Build();
    ASSERT_EQ(wall.blocks.size(), 16u);

    for (size_t k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const BuildingBlock& b = wall.blocks[k];
        EXPECT_NEAR(glm::distance(b.bounds.Size(), BRICK * scales[k]), 0, LAYOUT_EPS);
        Vector3 front = FrontOf(wall, b);
        EXPECT_NEAR(front.y, 0, LAYOUT_EPS);
        // Measured from +z towards +x, so a brick that faces straight out of the wall reads 0. The
        // tolerance is in degrees.
        EXPECT_NEAR(std::atan2(front.x, front.z) * engine::math::RAD2DEG, turns[k], 1e-2f);
        // The scaled, turned brick is still centred where the pattern put it.
        EXPECT_NEAR(glm::distance(BoxOf(wall, b).center, b.bounds.center), 0, LAYOUT_EPS);
    }
}

TEST_F(BricksPatternTest, BuildingAgainAddsASecondSetAfterTheFirst) {
    BuildingElement& wall = Wall(2.0f, 1.2f);
    wall.Build();
    wall.Build();
    // One build lays 16 bricks, which is 384 vertices and 576 indices; both totals are twice that.
    EXPECT_EQ(wall.mesh->Vertices().size(), 768u);
    EXPECT_EQ(wall.mesh->Triangles().size(), 1152u);
    EXPECT_EQ(wall.filter->SharedMesh()->Vertices().size(), 768u);
    // The blocks are those of the latest build.
    ASSERT_EQ(wall.blocks.size(), 16u);
    EXPECT_EQ(wall.blocks.front().startVertex, 384);
    EXPECT_EQ(wall.blocks.front().startTriangle, 576);
}

struct BadSettings {
    const char* name;
    // Runs on a pattern that is already attached to its wall, so the fault is there when Build
    // looks at the settings.
    std::function<void(BricksPattern&)> spoil;
    const char* error;
};
std::ostream& operator<<(std::ostream& out, const BadSettings& c) {
    return out << c.name;
}

class BadPatternSettings : public BricksPatternTest,
                           public testing::WithParamInterface<BadSettings> {};

TEST_P(BadPatternSettings, LayNothingAndSayWhatToFix) {
    // Has to exist before Build, which is where the error is logged.
    engine::LogCapture log;
    BuildingElement& wall = Wall(2.0f, 1.2f, true, "Keep");
    GetParam().spoil(Pattern(wall));
    wall.Build();
    EXPECT_TRUE(wall.blocks.empty());
    EXPECT_TRUE(wall.mesh->Vertices().empty());
    EXPECT_TRUE(wall.mesh->Triangles().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().error))
        << (log.Entries().empty() ? "nothing logged" : log.Entries().back().text);
}

// NotANumber is a case of its own because each ordering comparison with NaN is false: a test for
// "at or below 0" would let it through, while "not above 0" catches it. The errors quote the
// object's name, hence the wall called Keep.
INSTANTIATE_TEST_SUITE_P(
    Patterns, BadPatternSettings,
    testing::Values(
        BadSettings{"ZeroWidth",
                    [](BricksPattern& p) {
                        p.brickBaseSize = {0, 0.3f, 0.1f};
                    },
                    "BricksPattern on \"Keep\": brickBaseSize (0, 0.3, 0.1) must be above 0 on "
                    "every axis; no bricks laid"},
        BadSettings{"NegativeDepth", [](BricksPattern& p) { p.brickBaseSize.z = -0.1f; },
                    "BricksPattern on \"Keep\": brickBaseSize (0.5, 0.3, -0.1) must be above 0 on "
                    "every axis; no bricks laid"},
        BadSettings{
            "NotANumber",
            [](BricksPattern& p) { p.brickBaseSize.y = std::numeric_limits<float>::quiet_NaN(); },
            "BricksPattern on \"Keep\": brickBaseSize (0.5, nan, 0.1) must be above 0 on "
            "every axis; no bricks laid"},
        BadSettings{"ShrinkingScale", [](BricksPattern& p) { p.brickRandomScale = -0.5f; },
                    "BricksPattern on \"Keep\": brickRandomScale -0.5 must not be below 0; no "
                    "bricks laid"},
        BadSettings{"BeyondIndexRange",
                    [](BricksPattern& p) {
                        // 2 × 16384 gives 32768 columns and 1.2 × 16384 is 19660.8, so 19660 rows.
                        // At 24 vertices a brick that is about 15.5 billion, while a 32-bit index
                        // reaches about 4.3 billion.
                        p.brickBaseSize = {1.0f / 16384, 1.0f / 16384, 0.1f};
                    },
                    "BricksPattern on \"Keep\": 32768 x 19660 bricks are more than one mesh can "
                    "index; no bricks laid"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BricksPatternTest, AnEndlessWallIsRefusedRatherThanCounted) {
    engine::LogCapture log;
    // Infinity over the brick's width is still infinity, and converting that to an integer is
    // undefined in C++, so the size has to be judged while it is a floating-point number.
    BuildingElement& wall = Wall(std::numeric_limits<float>::infinity(), 1.2f);
    wall.Build();
    EXPECT_TRUE(wall.blocks.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "more than one mesh can index"), 1u);
}

}  // namespace
