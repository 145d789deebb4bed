#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/gameplay/castle/CastleScene.h"
#include "support/HeadlessWorld.h"

using namespace castle_testing;

namespace {

// Seeded with 0 the generator's first ten Next(0, 100) are 72, 81, 76, 55, 20,
// 55, 90, 44, 97, 27, so its first ten Next(-2, 2) are 0, 1, 1, 0, -2, 0, 1,
// -1, 1, -1, and any Next(0, n) of its first draw is trunc(0.72... × n). The
// expectations below are worked out by hand from those numbers.
constexpr int SEED_ZERO = 0;

class GroundTest : public testing_support::HeadlessWorld {
protected:
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    GroundTemplates templates = MakeGroundTemplates(world);

    static float Left(const GroundSegment& s) { return s.WorldBounds().Min().x; }
    static float Right(const GroundSegment& s) { return s.WorldBounds().Max().x; }
    static int IndexOf(const Ground& ground, const GroundSegment* segment) {
        const auto& all = ground.Segments();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].Get() == segment)
                return int(i);
        return -1;
    }
};

struct TerrainCase {
    int maxHeight;
    // The segments laid by the first ten steps.
    std::string firstTenSteps;
};

void PrintTo(const TerrainCase& c, std::ostream* os) {
    *os << "maxHeight " << c.maxHeight;
}

class GroundFromSeedZero : public GroundTest, public testing::WithParamInterface<TerrainCase> {};

}  // namespace

TEST_P(GroundFromSeedZero, LaysOneFlatPieceAndAtMostOneRampPerDraw) {
    const TerrainCase& c = GetParam();
    Ground& ground = MakeGround(world, templates);
    ground.BuildGround(c.maxHeight, SEED_ZERO);
    EXPECT_EQ(Kinds(ground).substr(0, c.firstTenSteps.size()), c.firstTenSteps);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundFromSeedZero,
                         testing::Values(
                             // Rises on the draws of 1, falls on those of -1.
                             TerrainCase{4, "FFUFUFFFFUFDFUFD"},
                             // At the top a draw of 1 adds nothing.
                             TerrainCase{1, "FFUFFFFFFDFUFD"},
                             // Flat everywhere: neither the 1s nor the -1 at height 0 add a ramp.
                             TerrainCase{0, "FFFFFFFFFF"}));

TEST_F(GroundTest, MaxHeightZeroGivesFiftyFlatSegmentsInARow) {
    Ground& ground = MakeGround(world, templates, Vector3(-10, 1, 0));
    ground.BuildGround(0, SEED_ZERO);
    ASSERT_EQ(ground.Segments().size(), size_t(Ground::FLAT_SEGMENTS));
    EXPECT_EQ(Kinds(ground), std::string(Ground::FLAT_SEGMENTS, 'F'));
    for (int i = 0; i < Ground::FLAT_SEGMENTS; ++i) {
        Vector3 p = ground.Segments()[size_t(i)]->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.x, -10 + GroundTemplates::FLAT_WIDTH * (float(i) + 0.5f)) << i;
        EXPECT_FLOAT_EQ(p.y, 1) << i;
    }
}

TEST_F(GroundTest, EachPieceStartsWhereTheLastEndedAndRampsMoveByHalfTheirHeight) {
    // The ground object's z pushes the strip back; x and y follow the cursor from the offset.
    Ground& ground = MakeGround(world, templates, Vector3(0, 0, 1), 3);
    ground.BuildGround(4, SEED_ZERO);
    struct Expected {
        char kind;
        Vector3 position;
    };
    // F F U F U F F F F U F D: a ramp sits at the height it starts from.
    const std::vector<Expected> expected = {{'F', {2, 0, 4}},  {'F', {6, 0, 4}},  {'U', {9, 0, 4}},
                                            {'F', {12, 1, 4}}, {'U', {15, 1, 4}}, {'F', {18, 2, 4}},
                                            {'F', {22, 2, 4}}, {'F', {26, 2, 4}}, {'F', {30, 2, 4}},
                                            {'U', {33, 2, 4}}, {'F', {36, 3, 4}}, {'D', {39, 3, 4}},
                                            {'F', {42, 2, 4}}};
    std::string kinds = Kinds(ground);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kinds[i], expected[i].kind) << i;
        Vector3 p = ground.Segments()[i]->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.x, expected[i].position.x) << i;
        EXPECT_FLOAT_EQ(p.y, expected[i].position.y) << i;
        EXPECT_FLOAT_EQ(p.z, expected[i].position.z) << i;
        EXPECT_EQ(ground.Segments()[i]->GetTransform().Rotation(), math::Identity()) << i;
    }
}

TEST_F(GroundTest, AnySeedStaysWithinTheHeightsAndLeavesNoGaps) {
    for (int maxHeight : {1, 2, 4})
        for (int seed : {1, 7, 12, 99, 123456, -5, INT_MIN}) {
            SCOPED_TRACE("maxHeight " + std::to_string(maxHeight) + " seed " +
                         std::to_string(seed));
            Ground& ground = MakeGround(world, templates);
            ground.BuildGround(maxHeight, seed);
            std::string kinds = Kinds(ground);
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'F'), Ground::FLAT_SEGMENTS);
            EXPECT_EQ(kinds.find("UU"), std::string::npos);
            EXPECT_EQ(kinds.find("DD"), std::string::npos);
            int height = 0;
            float right = 0;
            for (size_t i = 0; i < kinds.size(); ++i) {
                const GroundSegment& s = *ground.Segments()[i];
                EXPECT_FLOAT_EQ(Left(s), right) << i;
                EXPECT_FLOAT_EQ(s.GetTransform().Position().y, float(height)) << i;
                right = Right(s);
                height += kinds[i] == 'U' ? 1 : kinds[i] == 'D' ? -1 : 0;
                ASSERT_GE(height, 0) << i;
                ASSERT_LE(height, maxHeight) << i;
            }
            world.DestroyImmediate(ground.Owner());
        }
}

TEST_F(GroundTest, TheSameSeedRebuildsTheSameTerrainAndCastlePlaces) {
    auto build = [&](int seed) {
        Ground& ground = MakeGround(world, templates);
        ground.BuildGround(4, seed);
        return &ground;
    };
    Ground* first = build(9);
    Ground* again = build(9);
    Ground* other = build(10);
    ASSERT_EQ(Kinds(*first), Kinds(*again));
    EXPECT_NE(Kinds(*first), Kinds(*other));
    for (size_t i = 0; i < first->Segments().size(); ++i)
        EXPECT_EQ(first->Segments()[i]->GetTransform().Position(),
                  again->Segments()[i]->GetTransform().Position())
            << i;

    Castle& castle = world.CreateObject("Keep").AddComponent<Castle>();
    for (auto [startX, endX] : {std::pair{-60.0f, 0.0f}, {30.0f, 70.0f}, {130.0f, 170.0f}}) {
        GroundSegment* a = first->PlaceCastle(castle, startX, endX, 9);
        GroundSegment* b = again->PlaceCastle(castle, startX, endX, 9);
        ASSERT_TRUE(a && b) << startX;
        EXPECT_EQ(IndexOf(*first, a), IndexOf(*again, b)) << startX;
    }
}

TEST_F(GroundTest, TellsWhichSegmentTemplateIsMissing) {
    LogCapture log;
    Ground& ground = MakeGround(world, templates);
    ground.upSegment = nullptr;
    ground.BuildGround(4, SEED_ZERO);
    EXPECT_TRUE(ground.Segments().empty());
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "Ground \"Ground\" needs its horizontal, up and down segment templates"));
}

// Flat strip from x 0: segment i spans [4i, 4i + 4]. The castles of one level
// are placed one after the other on one ground, each with the same seed.
TEST_F(GroundTest, ACastleStandsOnTheSegmentTheSeedsFirstDrawPicksAmongThoseMeetingItsRange) {
    struct PlaceCase {
        const char* what;
        float startX;
        float endX;
        int expectedSegment;
    };
    const std::vector<PlaceCase> cases = {
        // Segments 2, 3, 4 (2 and 4 only touch it): trunc(0.72 × 3) = 2.
        {"a span touching the range's end counts", 12, 16, 4},
        // Segments 2, 3 (3 only touches it): trunc(0.72 × 2) = 1.
        {"a span touching the range's start counts", 8.5f, 12, 3},
        // Segments 8 to 11: trunc(0.72 × 4) = 2; the second draw would pick 11.
        {"the next side draws the seed's first number again", 32.5f, 44, 10},
        {"a single candidate", -5, 0, 0},
        {"the strip's last segment", 197, 300, 49}};
    Ground& ground = MakeGround(world, templates, Vector3(0, 0, 1), 3);
    ground.BuildGround(0, SEED_ZERO);
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Castle& castle = world.CreateObject("Keep").AddComponent<Castle>();
        Quaternion facing = math::AngleAxis(180, math::UP);
        castle.GetTransform().SetRotation(facing);
        GroundSegment* chosen = ground.PlaceCastle(castle, c.startX, c.endX, SEED_ZERO);
        ASSERT_EQ(IndexOf(ground, chosen), c.expectedSegment);
        // On the segment's box centre, in front of the ground by as much as the strip is behind it.
        Vector3 p = castle.GetTransform().Position();
        EXPECT_FLOAT_EQ(p.x, chosen->GetTransform().Position().x);
        EXPECT_FLOAT_EQ(p.y, GroundTemplates::FLAT_CENTRE.y);
        EXPECT_FLOAT_EQ(p.z, 1 + GroundTemplates::FLAT_CENTRE.z);
        EXPECT_LT(math::Angle(castle.GetTransform().Rotation(), facing), 1e-3f);
    }
}

TEST_F(GroundTest, PlacesOnlyWhereACastleCanStand) {
    // Seed 0 at height 4 lays F F U F: the ramp spans [8, 10].
    Ground& ground = MakeGround(world, templates);
    ground.BuildGround(4, SEED_ZERO);
    ASSERT_EQ(Kinds(ground).substr(0, 4), "FFUF");
    Castle& castle = world.CreateObject("Keep").AddComponent<Castle>();

    // Touching the flat piece after the ramp: the only candidate.
    EXPECT_EQ(IndexOf(ground, ground.PlaceCastle(castle, 8.5f, 10, SEED_ZERO)), 3);

    LogCapture log;
    castle.GetTransform().SetPosition(Vector3(-7, 0, 0));
    EXPECT_EQ(ground.PlaceCastle(castle, 8.5f, 9.5f, SEED_ZERO), nullptr);
    EXPECT_EQ(castle.GetTransform().Position(), Vector3(-7, 0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "No ground segment where a castle can be placed between x 8.5 and 9.5 "
                             "for castle \"Keep\"; it stays where it is"));
}
