/*
 * Checks the built-in player's aiming: the search for a shot, the tracing of its path, the speed
 * needed to pass through a point, and the seeded error added to a chosen shot. Most search tests
 * follow one route: describe a castle and a shooter as an AimProblem, let Find choose an aim, turn
 * it into a path with PathOf and let Trace say where that path comes down. The last test takes its
 * power limit from the shipped content, so a change there can fail it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "autoplay/AimError.h"
#include "autoplay/AimSearch.h"
#include "content/BattleSceneDesc.h"
#include "content/GameContent.h"

using namespace Bowsiege;
using engine::Bounds;
using engine::Vector3;

namespace {

constexpr float CASTLE_SIZE = 10;

// A castle of CASTLE_SIZE standing on `foot`, its front at `frontX`, the bowmen on its top.
AimProblem CastleAt(const Vector3& shooter, float frontX, float foot) {
    AimProblem p;
    p.shootPosition = shooter;
    // With the shooter at 13 and the foot at 0 the top is at 10 and heightDiff is 3. The absolute
    // value drops which of the two is higher; that can be read only from the positions.
    p.heightDiff = std::abs(shooter.y - (foot + CASTLE_SIZE));
    p.castle = Bounds(Vector3(frontX + CASTLE_SIZE / 2, foot + CASTLE_SIZE / 2, 0),
                      Vector3(CASTLE_SIZE, CASTLE_SIZE, 4));
    p.aimPoint = Vector3(frontX + CASTLE_SIZE / 2, foot + CASTLE_SIZE, 0);
    return p;
}

struct AimCase {
    const char* name;
    float frontX;    // distance from the shooter to the castle's front
    float foot;      // the enemy castle's foot; the shooter stands at 13
    float maxPower;
};

// Feet at 6 and −8 put the tops at 16 and 2, so the aim lies 3 above the shooter in one case and
// 11 below in the other.
const AimCase AIM_CASES[] = {
    {"close and level", 15, 0, 20},
    {"at the edge of full power", 28, 0, 20},
    {"a castle on higher ground", 20, 6, 20},
    {"a castle down in a valley", 25, -8, 20},
    {"far, with a stronger bow", 80, 0, 40},
    {"far and high, with a stronger bow", 70, 8, 40},
};

}  // namespace

TEST(AimSearch, FindsAShotWithinTheLimitsThatComesDownOnTheCastleAmongTheBowmen) {
    const Vector3 shooter(0, 13, 0);
    for (const AimCase& c : AIM_CASES) {
        SCOPED_TRACE(c.name);
        AimProblem problem = CastleAt(shooter, c.frontX, c.foot);
        AimLimits limits;
        limits.maxPower = c.maxPower;
        auto aim = AimSearch::Find(problem, limits);
        ASSERT_TRUE(aim.has_value());
        EXPECT_GE(aim->angle, limits.minAngle);
        EXPECT_LE(aim->angle, limits.maxAngle);
        EXPECT_GT(aim->power, 0.05f * limits.maxPower);
        EXPECT_LE(aim->power, limits.maxPower);
        // The answer is judged by flying it: the path must end on the castle and also pass within
        // half a unit of the aim, since landing anywhere on the top would not be enough.
        PathLanding landing =
            AimSearch::Trace(AimSearch::PathOf(*aim, problem), problem.castle, problem.aimPoint);
        EXPECT_TRUE(landing.onCastle) << "came down at " << landing.point.x << ", "
                                      << landing.point.y;
        EXPECT_LT(landing.closestToAim, 0.5f);
    }
}

TEST(AimSearch, OutOfReachItShootsAsFarAsFullPowerCarries) {
    AimProblem problem = CastleAt({0, 13, 0}, 200, 0);
    AimLimits limits;
    // Find still gives an aim when no shot can arrive, so here a value does not mean a hit; the
    // landing has to be asked for.
    auto aim = AimSearch::Find(problem, limits);
    ASSERT_TRUE(aim.has_value());
    EXPECT_FLOAT_EQ(aim->power, limits.maxPower);
    PathLanding landing =
        AimSearch::Trace(AimSearch::PathOf(*aim, problem), problem.castle, problem.aimPoint);
    EXPECT_FALSE(landing.onCastle);
    // Nearly the best range of a 20-unit launch from 13 up: about 53 units.
    EXPECT_GT(landing.point.x, 50);
}

TEST(AimSearch, AShotThatWouldStrikeTheCastlesFaceShortOfTheBowmenIsPassedOver) {
    // Bowmen at the back of a castle 22 high: below 44 degrees the path would
    // strike the castle's face short of them, even the preferred 40.
    AimProblem problem;
    problem.shootPosition = Vector3(0, 13, 0);
    problem.castle = Bounds(Vector3(20, 11, 0), Vector3(10, 22, 4));
    // The castle spans 15 to 25, and the aim is 24.5 out and 9 above the shooter. A path through
    // it at angle a is 5.82 × tan a + 3.37 up at the front edge, 15 out. Clearing the top there
    // takes 9, so tan a must be at least 0.967, which is about 44 degrees.
    problem.aimPoint = Vector3(24.5f, 22, 0);
    auto aim = AimSearch::Find(problem, AimLimits{});
    ASSERT_TRUE(aim.has_value());
    PathLanding landing =
        AimSearch::Trace(AimSearch::PathOf(*aim, problem), problem.castle, problem.aimPoint);
    EXPECT_TRUE(landing.onCastle);
    EXPECT_LT(landing.closestToAim, 0.5f);
    EXPECT_GT(aim->angle, 44);
}

TEST(AimSearch, TraceTellsTheGroundFromTheCastleAndClimbsFromBelowTheCastlesFoot) {
    Bounds castle(Vector3(30, 15, 0), Vector3(10, 10, 4));  // foot at 10
    struct Case {
        const char* name;
        Vector3 start;
        float angle, speed;
        bool onCastle;
    };
    // The last start is 11 below the aim and 8 below the foot, so Trace must not take being under
    // the foot for having landed while the shot is still climbing.
    const Case cases[] = {
        {"short: into the ground", {0, 13, 0}, 30, 8, false},
        {"long: over the castle", {0, 13, 0}, 45, 30, false},
        {"onto the castle", {0, 13, 0}, 45, 17, true},
        {"from below the foot, up onto it", {0, 2, 0}, 50, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectilePath path(c.angle, c.speed, c.start, 0);
        PathLanding landing = AimSearch::Trace(path, castle, castle.center);
        EXPECT_EQ(landing.onCastle, c.onCastle)
            << "came down at " << landing.point.x << ", " << landing.point.y;
        if (!c.onCastle) {
            // The foot is at 10, so a landing below that shows the miss was followed on down past
            // the foot's height.
            EXPECT_LT(landing.point.y, 10.0f);
        }
    }
}

TEST(AimSearch, SpeedThroughCarriesTheShotThroughThePointOrSaysItCannot) {
    const Vector3 from(0, 5, 0);
    // Even 10 degrees can do it: the straight line would be 30 × tan 10°, about 5.3, up at the
    // target, more than the rise of 3, and gravity takes off the rest.
    for (float angle : {10.0f, 35.0f, 60.0f}) {
        const Vector3 to(30, 8, 0);
        auto speed = AimSearch::SpeedThrough(from, to, angle);
        ASSERT_TRUE(speed.has_value()) << angle;
        ProjectilePath path(angle, *speed, from, 0);
        // Sideways speed is constant, so the time to reach the target's x is distance over speed ×
        // cos angle; the height at that moment is what counts.
        float t = (to.x - from.x) / (std::cos(angle * engine::math::DEG2RAD) * *speed);
        EXPECT_NEAR(path.Evaluate(t).y, to.y, 1e-3f) << angle;
    }
    // Too high for the angle, behind the shooter, or straight up.
    EXPECT_FALSE(AimSearch::SpeedThrough(from, {10, 20, 0}, 30).has_value());
    EXPECT_FALSE(AimSearch::SpeedThrough(from, {-10, 5, 0}, 45).has_value());
    // In floats the cosine of 90 degrees is a tiny number, not zero, so a comparison with exact
    // zero would miss this case.
    EXPECT_FALSE(AimSearch::SpeedThrough(from, {10, 5, 0}, 90).has_value());
}

TEST(AimError, TheSameSeedMissesTheSameWayAndAnotherSeedOtherwise) {
    AimError a(11), b(11), c(12);
    const Aim intended{40, 15};
    // One differing draw in twenty is enough; the equal seeds, by contrast, must agree exactly on
    // each draw.
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        Aim x = a.Apply(intended, {}), y = b.Apply(intended, {}), z = c.Apply(intended, {});
        EXPECT_EQ(x.angle, y.angle);
        EXPECT_EQ(x.power, y.power);
        differs = differs || x.angle != z.angle;
    }
    EXPECT_TRUE(differs);
}

TEST(AimError, MissesSpreadAsSetWithinThreeDeviationsAndTheLimits) {
    AimError::Spread spread{2.0f, 0.1f};
    AimError error(5, spread);
    // Kept well inside the limits so that they do not distort the spread: three deviations reach
    // from 34 to 46 degrees and from 7 to 13 in power.
    const Aim intended{40, 10};
    constexpr int DRAWS = 4000;
    double sumA = 0, sumA2 = 0, sumP = 0, sumP2 = 0;
    for (int i = 0; i < DRAWS; ++i) {
        Aim a = error.Apply(intended, {});
        // The angle misses by degrees, the power by a fraction of what was intended: 11 for an
        // intended 10 is a dp of 0.1.
        double da = a.angle - intended.angle, dp = a.power / intended.power - 1;
        ASSERT_LE(std::abs(da), AimError::LIMIT * spread.angle + 1e-4);
        ASSERT_LE(std::abs(dp), AimError::LIMIT * spread.power + 1e-4);
        sumA += da, sumA2 += da * da, sumP += dp, sumP2 += dp * dp;
    }
    // Over 4000 draws the mean angle strays by about 2 / √4000 = 0.03, so 0.15 leaves ample room
    // without hiding a real bias.
    EXPECT_NEAR(sumA / DRAWS, 0, 0.15);
    EXPECT_NEAR(std::sqrt(sumA2 / DRAWS), spread.angle, 0.15);
    EXPECT_NEAR(sumP / DRAWS, 0, 0.01);
    EXPECT_NEAR(std::sqrt(sumP2 / DRAWS), spread.power, 0.01);

    // At the edges the hand cannot pass the drag's limits.
    AimLimits limits;
    for (int i = 0; i < 200; ++i) {
        Aim steep = error.Apply({89, limits.maxPower}, limits);
        EXPECT_LE(steep.angle, limits.maxAngle);
        EXPECT_LE(steep.power, limits.maxPower);
    }
}

// The castles stand from 30 to 230 units apart (the player's from −60 to 0, the
// enemy's from 30..70 on the first level to 130..170 from the 20th): the shipped
// full-power drag must reach across all of it.
TEST(AimSearch, TheShippedFullPowerDragReachesTheEnemyCastleAtEveryDistance) {
    const engine::ContentSet content =
        GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content");
    AimLimits limits;
    limits.maxPower = content.Document<BattleSceneDesc>().player.maxPower;
    for (float distance : {30.0f, 120.0f, 230.0f}) {
        SCOPED_TRACE(testing::Message() << distance << " units apart");
        // CastleAt wants the front, so half the castle is taken off: at 230 the front is at 225
        // and the aim at 230.
        AimProblem problem = CastleAt({0, 13, 0}, distance - CASTLE_SIZE / 2, 0);
        auto aim = AimSearch::Find(problem, limits);
        ASSERT_TRUE(aim.has_value());
        PathLanding landing =
            AimSearch::Trace(AimSearch::PathOf(*aim, problem), problem.castle, problem.aimPoint);
        EXPECT_TRUE(landing.onCastle);
    }
}
