/*
 * Runs volleys of arrows in a headless physics world and checks how they pick targets, share
 * arrows among them, find the ground and come to an end. The fixture seats the shooters and
 * enemies first, and Build then constructs the barrage, whose targets and flight time can be read
 * before any tick. Handlers have to be attached before Tick, which raises the shot events. Arrow
 * flight and hits need Tick together with world frames, while the pure aiming checks need a single
 * Tick. The last test uses the shared two-castle scene instead of the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "support/HeadlessWorld.h"
#include "tests/src/gameplay/battle/BattleScene.h"

using namespace battle_testing;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A player's squad at x = -20 and enemy bowmen placed on demand; no castles.
class Volley : public testing_support::HeadlessWorld {
protected:
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    Surfaces surfaces = MakeSurfaces(world);
    Templates templates;
    // Filled by Shooters and passed on by Build. Left empty, it gives a volley of no units, which
    // the time-out test relies on.
    UnitList shooters;

    // Fixed seeds keep the random choices repeatable from run to run. The damage is set on the
    // template before any volley exists, and the sharing test counts on 4 per arrow against a
    // health of 10.
    void SetUp() override {
        Random::InitState(9);
        BattleRandom::Seed(9);
        templates = MakeTemplates(world, ArrowSettingsFor(surfaces));
        templates.arrow->hitDamage = 4;
        Ground(world);
    }
    // Seats the squad in a line going away from the enemy, one unit apart: a count of 3 gives x =
    // -20, -21 and -22. Every bow therefore has its own start point.
    void Shooters(int count) {
        for (int i = 0; i < count; ++i) {
            Unit& unit = Seat(world, *templates.unit, {-20 - float(i), 0, 0}, 0);
            // As on the side's own turn: out of the way of its own arrows.
            unit.EnableCollider(false);
            shooters.emplace_back(&unit);
        }
    }
    Unit& Enemy(float x) { return Seat(world, *templates.unit, {x, 0, 0}, 1); }
    // From the squad onto the ground at x = 20, at 45 degrees.
    ProjectilePath Aim(float landX = 20) const {
        return ProjectilePath(Vector3(-20, 1.5f, 0), Vector3(landX, 0, 0), 45);
    }
    std::unique_ptr<Barrage> Build(const ProjectilePath& path, float maxDelay = 0) {
        // The units have only just been placed, so their colliders are brought up to date before
        // the constructor searches for targets and ground.
        Physics::SyncTransforms();
        return std::make_unique<Barrage>(shooters, path, maxDelay, UNITS_MASK, GROUND_MASK, 0);
    }
    // Where a solved path meets its aim: x reached after |dx| / (cos a × speed).
    static Vector3 AimOf(const ProjectilePath& path, float targetX) {
        // Angle() is in degrees, while std::cos takes radians.
        float a = path.Angle() * math::DEG2RAD;
        float t = std::abs(targetX - path.StartPoint().x) / (std::cos(a) * path.Speed());
        return path.Evaluate(t);
    }
};

}  // namespace

TEST_F(Volley, ArrowsGoToTargetsInTrajectoryOrderUntilTheirDamageDoomsEach) {
    Shooters(4);
    Unit& nearer = Enemy(5);
    Unit& farther = Enemy(15);
    auto volley = Build(Aim());
    ASSERT_EQ(volley->Targets().size(), 2u);
    EXPECT_EQ(volley->Targets()[0].transform.Get(), &nearer.GetTransform());
    EXPECT_EQ(volley->Targets()[1].transform.Get(), &farther.GetTransform());

    std::vector<Arrow*> shot;
    // Attached before the tick, because with a maximum delay of 0 all four arrows leave during the
    // first one.
    volley->OnArrowShot += [&](Arrow& a) { shot.push_back(&a); };
    volley->Tick(FRAME);
    ASSERT_EQ(shot.size(), 4u);
    ASSERT_EQ(volley->PathPerArrow().size(), 4u);
    // 4 + 4 + 4 >= 10: the third dooms the nearer one, the fourth goes on.
    for (int i = 0; i < 4; ++i) {
        float x = i < 3 ? 5.0f : 15.0f;
        const ProjectilePath& path = volley->PathPerArrow()[size_t(i)];
        Vector3 aim = AimOf(path, x);
        EXPECT_NEAR(aim.x, x, 1e-3f) << i;
        EXPECT_GE(aim.y, 0.9f) << i;  // between half and all of the capsule's 1.8
        EXPECT_LE(aim.y, 1.8f + 1e-3f) << i;
        EXPECT_EQ(path.Angle(), 45);
    }
    // The nearer unit has left the list, since its predicted damage of 12 covers its health of 10.
    // The farther one stays with the 4 of the fourth arrow.
    ASSERT_EQ(volley->Targets().size(), 1u);
    EXPECT_FLOAT_EQ(volley->Targets()[0].predictedDamage, 4);
    EXPECT_TRUE(volley->IsGoingToHitTargets());

    // The earliest expected hit of all, in real seconds.
    float earliest = 1e9f;
    for (const ProjectilePath& p : volley->PathPerArrow())
        earliest = std::min(earliest, p.FlightTime() / Barrage::arrowsSpeed);
    EXPECT_FLOAT_EQ(volley->HitTargetMinimalTime(), earliest);
    // Guards the check above: if all flight times were equal, any arrow's time would pass for the
    // minimum.
    EXPECT_NE(volley->PathPerArrow()[0].FlightTime(), volley->PathPerArrow()[3].FlightTime());
    // The box holds every aimed point.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(volley->TargetsBounds().Contains(
            AimOf(volley->PathPerArrow()[size_t(i)], i < 3 ? 5.0f : 15.0f)));
}

TEST_F(Volley, WithNoTargetEveryArrowRepeatsTheAimedTrajectoryFromItsOwnBow) {
    Shooters(3);
    Enemy(-60);  // far behind the squad: nowhere near the trajectory
    ProjectilePath aim = Aim();
    auto volley = Build(aim);
    EXPECT_TRUE(volley->Targets().empty());
    std::vector<Vector3> bows;
    // Positions are copied inside the handler, while each arrow is still at its bow. Read after
    // the tick, they could include movement.
    volley->OnArrowShot += [&](Arrow& a) { bows.push_back(a.GetTransform().Position()); };
    volley->Tick(FRAME);
    ASSERT_EQ(bows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const ProjectilePath& path = volley->PathPerArrow()[i];
        EXPECT_EQ(path.StartPoint(), bows[i]);
        EXPECT_EQ(path.Angle(), aim.Angle());
        EXPECT_EQ(path.Speed(), aim.Speed());
        EXPECT_EQ(path.Direction(), aim.Direction());
        // The height difference is signed and taken from the aimed path's start, not from each
        // bow: with ground at 0 and the aim starting at 1.5 it is about -1.5 for every arrow.
        EXPECT_FLOAT_EQ(path.HeightDiff(), volley->EndPoint().y - aim.StartPoint().y);
    }
    EXPECT_FALSE(volley->IsGoingToHitTargets());
    EXPECT_EQ(volley->TargetsBounds(), Bounds());
    EXPECT_EQ(volley->HitTargetMinimalTime(), 0);
}

TEST_F(Volley, TheGroundIsFoundAtASampleOfTheAimedTrajectory) {
    Shooters(1);
    ProjectilePath aim = Aim();
    auto volley = Build(aim);
    float t = volley->FlightTime();
    EXPECT_GT(t, 0);
    // Dividing by the step must give a whole number, which shows that the time is a sample and not
    // an exact crossing.
    EXPECT_FLOAT_EQ(t / Barrage::SAMPLE_STEP, std::round(t / Barrage::SAMPLE_STEP));
    // The last sample above the ground: the stretch from it on meets the ground's top.
    EXPECT_GT(aim.Evaluate(t).y, 0);
    EXPECT_LE(aim.Evaluate(t + Barrage::SAMPLE_STEP).y, 0);
    EXPECT_NEAR(volley->EndPoint().y, 0, 1e-3f);
}

TEST_F(Volley, APathThatNeverMeetsTheGroundLeavesTheLookPointOnTheMiddle) {
    Shooters(2);
    // Constructed directly because Build fixes the ground mask. A mask of 0 matches no layer, so
    // the search finds no ground and the flight time stays 0.
    auto volley = std::make_unique<Barrage>(shooters, Aim(), 0, UNITS_MASK, 0, 0);
    EXPECT_EQ(volley->FlightTime(), 0);
    volley->Tick(FRAME);
    volley->Tick(FRAME);
    EXPECT_GT(volley->ArrowsCount(), 0);
    EXPECT_LT(glm::distance(volley->LookPoint(), volley->ArrowsMiddle()), 1e-5f);
    EXPECT_GE(volley->Distance(), 60);
    EXPECT_LE(volley->Distance(), 100);
}

TEST_F(Volley, AVolleyThatHitsEndsWithItsLastArrow) {
    Shooters(3);
    Unit& target = Enemy(10);
    auto volley = Build(Aim(10), 0.3f);
    int hitted = 0;
    volley->OnArrowHitted += [&](Arrow&) { ++hitted; };
    // 600 frames of 1/60 s are a 10 s limit that stops the loop if the volley does not end. Each
    // tick is followed by a world frame.
    for (int i = 0; i < 600 && !volley->Ended(); ++i) {
        volley->Tick(FRAME);
        Frames(1);
    }
    EXPECT_TRUE(volley->Ended());
    EXPECT_LT(volley->T(), Barrage::TIME_OUT);
    EXPECT_EQ(hitted, 3);
    EXPECT_EQ(volley->ArrowsCount(), 0);
    EXPECT_TRUE(volley->AnyArrowHitted());
    EXPECT_EQ(volley->HitPoints().size(), 3u);
    EXPECT_LT(target.Health(), 10);
}

TEST_F(Volley, AVolleyOfNoUnitsEndsAfterTenSecondsWithTimeOut) {
    LogCapture log;
    auto volley = Build(Aim());
    int ticks = 0;
    // The cap of 2000 ticks only keeps a volley that fails to end from hanging the test.
    while (!volley->Ended() && ticks < 2000) {
        volley->Tick(0.0625f);  // exact in binary: 160 ticks make 10 s
        ++ticks;
        if (volley->T() <= Barrage::TIME_OUT) {
            ASSERT_FALSE(volley->Ended()) << volley->T();
        }
    }
    EXPECT_TRUE(volley->Ended());
    // T equal to TIME_OUT is still in time: tick 160 brings it to exactly 10 s, and tick 161, at
    // 10.0625 s, is the first past it.
    EXPECT_EQ(ticks, 161);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Time out"), 1u);
    EXPECT_EQ(volley->ArrowsCount(), 0);
}

TEST_F(Volley, AnArrowDestroyedInFlightFailsTheStepAndHoldsTheOthersBack) {
    Shooters(2);
    auto volley = Build(Aim());
    volley->Tick(FRAME);
    ASSERT_EQ(volley->ArrowsCount(), 2);
    Arrow& first = *volley->Arrows()[0];
    Arrow& second = *volley->Arrows()[1];
    // Taken before the destruction, as `first` must not be used afterwards and the expected
    // message needs the id.
    std::string id = std::to_string(first.GetInstanceID());
    world.DestroyImmediate(first.Owner());
    float before = second.PathTime();

    LogCapture log;
    volley->Tick(FRAME);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Barrage failed with : arrow " + id + " was destroyed in flight"));
    // The destroyed arrow comes first in the list, so the step fails before it reaches the second
    // one, whose path time stays put. The volley itself goes on.
    EXPECT_EQ(second.PathTime(), before);
    EXPECT_FALSE(volley->Ended());
}

TEST_F(Volley, AimingPutsAnArrowOnEveryBowAndEndAimingTakesThemAway) {
    Shooters(3);
    auto volley = Build(Aim());
    volley->Aiming();
    ASSERT_EQ(volley->AimingArrows().size(), 3u);
    // A copy of the refs, because EndAiming empties the volley's own list and the arrows' fate
    // could not be checked through it.
    std::vector<Ref<Arrow>> held = volley->AimingArrows();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(held[i]->GetTransform().Parent(), shooters[i]->CurrentHand());
    volley->EndAiming();
    EXPECT_TRUE(volley->AimingArrows().empty());
    Frames(1);
    // A ref to a destroyed arrow tests false, so this shows the arrows are gone from the world and
    // not merely dropped from the list.
    for (auto& arrow : held) EXPECT_FALSE(arrow);
}

TEST(VolleySceneTest, TheFixedVolleySceneGathersTheEnemySquadOnly) {
    World world;
    VolleyScene scene = BuildVolleyScene(world);
    Barrage volley(scene.player, scene.Aim(), 0.3f, UNITS_MASK, GROUND_MASK, 0);
    // Exactly one target per enemy unit: bricks and the player's own squad must add none, and no
    // unit may be listed twice.
    EXPECT_EQ(volley.Targets().size(), size_t(VolleyScene::UNITS_PER_SIDE));
    for (const BarrageTarget& t : volley.Targets())
        EXPECT_EQ(t.transform->Owner().GetComponent<Unit>()->Team(), 1);
    EXPECT_GT(volley.FlightTime(), 0);
}
