#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/battle/ProjectilePath.h"

using Bowsiege::ProjectilePath;
using engine::Vector3;

namespace {

constexpr double G = 9.8;
constexpr double DEG = 3.14159265358979323846 / 180;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The time at which a solved path reaches its target's x.
float ArrivalTime(const ProjectilePath& p, const Vector3& target) {
    return std::abs(target.x - p.StartPoint().x) / (std::cos(p.Angle() * float(DEG)) * p.Speed());
}

}  // namespace

TEST(ProjectilePath, EveryConstructorStartsAtItsStartPoint) {
    const Vector3 s(3, 7, -2);
    const ProjectilePath paths[] = {
        ProjectilePath(40, 15, s, 5),
        ProjectilePath(5, 40, 15, s, -1),
        ProjectilePath(s, Vector3(60, -4, 9), 45),
        ProjectilePath(s, Vector3(-60, 20, 0), 30),
        ProjectilePath(s, Vector3(3, -10, 0), 45),  // unsolvable: straight below
    };
    for (const ProjectilePath& p : paths) EXPECT_EQ(p.Evaluate(0), s);
}

TEST(ProjectilePath, AimedPathsFlyTheLevelGroundArcWithoutDrift) {
    const Vector3 s(10, 2, 4);
    struct Case {
        ProjectilePath path;
        float direction;
    };
    for (const Case& c :
         {Case{ProjectilePath(45, 20, s, 0), 1}, Case{ProjectilePath(0, 45, 20, s, -1), -1}}) {
        EXPECT_EQ(c.path.Direction(), c.direction);
        float t = c.path.FlightTime();
        // Back at the start height after the textbook range v² sin 2a / g along its direction.
        ExpectNear(c.path.Evaluate(t), s + Vector3(c.direction * float(400 / G), 0, 0), 1e-3f);
        // The top of the arc: v² sin² a / 2g above the start, half way.
        EXPECT_NEAR(c.path.Evaluate(t / 2).y, s.y + float(400 * 0.5 / (2 * G)), 1e-3f);
        for (float k : {0.3f, 1.0f, 7.0f}) EXPECT_EQ(c.path.Evaluate(k).z, s.z);
    }
}

TEST(ProjectilePath, FlightTimeIsTheFallToHeightDiffBelowTheStart) {
    const Vector3 s(0, 30, 0);
    for (float angle : {-20.0f, 10.0f, 45.0f, 80.0f}) {
        SCOPED_TRACE(angle);
        ProjectilePath level(angle, 18, s, 0);
        if (angle > 0) {
            EXPECT_NEAR(level.FlightTime(), 2 * 18 * std::sin(angle * DEG) / G, 1e-5);
        }
        ProjectilePath below(angle, 18, s, 12);
        ProjectilePath negative(angle, 18, s, -12);
        EXPECT_EQ(negative.FlightTime(), below.FlightTime());
        EXPECT_NEAR(below.Evaluate(below.FlightTime()).y, s.y - 12, 1e-3f);
    }
}

TEST(ProjectilePath, FlightTimeAtSpeedZeroIsAPlainFall) {
    ProjectilePath still(45, 0, Vector3(0, 20, 0), 19.6f);
    EXPECT_NEAR(still.FlightTime(), 2, 1e-5f);
    EXPECT_EQ(ProjectilePath(45, 0, Vector3(0), 0).FlightTime(), 0);
}

TEST(ProjectilePath, SolvedPathsLandOnTheirTargets) {
    const Vector3 s(5, 12, 1);
    const Vector3 targets[] = {
        {65, 12, 1},    // ahead, same height and depth
        {45, 30, 1},    // ahead, above
        {90, -6, 4},    // ahead, below, deeper
        {-55, 12, 1},   // behind
        {-35, 25, -3},  // behind, above, nearer
        {-80, 0, 0},    // behind, below
        {5.5f, 12, 1},  // barely off to the side
    };
    for (float angle : {15.0f, 45.0f, 70.0f}) {
        for (const Vector3& target : targets) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " target " << target.x << ","
                                            << target.y << "," << target.z);
            ProjectilePath p(s, target, angle);
            ASSERT_TRUE(p.IsValid());
            float dx = target.x - s.x;
            EXPECT_EQ(p.Direction(), dx >= 0 ? 1 : -1);
            EXPECT_EQ(p.HeightDiff(), std::abs(s.y - target.y));
            EXPECT_EQ(p.Angle(), angle);
            // The launch speed ignores the height difference.
            EXPECT_NEAR(p.Speed(), std::sqrt(std::abs(dx) * G / std::sin(2 * angle * DEG)),
                        p.Speed() * 1e-5);
            ExpectNear(p.Evaluate(ArrivalTime(p, target)), target, 2e-3f);
        }
    }
}

TEST(ProjectilePath, ATargetBehindMirrorsTheSameTargetAhead) {
    const Vector3 s(10, 5, 0);
    ProjectilePath ahead(s, Vector3(50, 9, 2), 35);
    ProjectilePath behind(s, Vector3(-30, 9, 2), 35);
    EXPECT_EQ(ahead.Direction(), 1);
    EXPECT_EQ(behind.Direction(), -1);
    EXPECT_EQ(behind.Speed(), ahead.Speed());
    for (float t : {0.5f, 1.5f, 3.0f}) {
        Vector3 a = ahead.Evaluate(t), b = behind.Evaluate(t);
        EXPECT_NEAR(b.x - s.x, -(a.x - s.x), 1e-4f);
        EXPECT_EQ(b.y, a.y);
        EXPECT_EQ(b.z, a.z);
    }
}

TEST(ProjectilePath, ATargetAtTheSameHeightAndDepthGivesNoDrift) {
    const Vector3 s(0, 8, 3);
    ProjectilePath p(s, Vector3(40, 8, 3), 45);
    float t = ArrivalTime(p, Vector3(40, 8, 3));
    EXPECT_EQ(p.HeightDiff(), 0);
    EXPECT_EQ(p.Evaluate(t * 0.3f).z, s.z);
    // With no drift the arc is the plain one, so its flight time is the arrival time.
    EXPECT_NEAR(p.FlightTime(), t, 1e-4f);
    ExpectNear(p.Evaluate(t), Vector3(40, 8, 3), 1e-3f);
}

// Outside 0 < angle < 90 or straight above or below, the solution is not a
// path onto the target: it is marked and stays finite instead.
TEST(ProjectilePath, UnsolvableTargetsGiveAMarkedFiniteDrop) {
    const Vector3 s(4, 20, 2);
    struct Case {
        const char* name;
        Vector3 target;
        float angle;
        float direction;
    };
    const Case cases[] = {
        {"straight below", {4, 5, 2}, 45, 1},
        {"straight above", {4, 40, 7}, 45, 1},
        {"flat shot", {50, 20, 2}, 0, 1},
        {"vertical shot", {50, 20, 2}, 90, 1},
        {"downward shot", {-50, 10, 2}, -20, -1},
        {"past vertical", {50, 20, 2}, 120, 1},
        {"on the start", s, 45, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectilePath p(s, c.target, c.angle);
        EXPECT_FALSE(p.IsValid());
        EXPECT_EQ(p.Speed(), 0);
        EXPECT_EQ(p.Direction(), c.direction);
        EXPECT_EQ(p.Angle(), c.angle);
        EXPECT_TRUE(std::isfinite(p.FlightTime()));
        for (float t : {0.0f, 0.5f, 2.0f, 30.0f}) {
            Vector3 at = p.Evaluate(t);
            EXPECT_TRUE(Finite(at));
            EXPECT_EQ(Vector3(at.x, 0, at.z), Vector3(s.x, 0, s.z));
        }
    }
    // Straight below, the drop ends on the target.
    ProjectilePath drop(s, Vector3(4, 5, 2), 45);
    ExpectNear(drop.Evaluate(drop.FlightTime()), Vector3(4, 5, 2), 1e-4f);
    EXPECT_TRUE(ProjectilePath(s, Vector3(50, 20, 2), 0.5f).IsValid());
    EXPECT_TRUE(ProjectilePath(s, Vector3(50, 20, 2), 89.5f).IsValid());
}
