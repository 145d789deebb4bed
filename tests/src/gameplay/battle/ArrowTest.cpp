/*
 * Flies arrows step by step along a fixed path into walls and a unit, and checks what each hit
 * reports, damages and leaves behind. An arrow is cloned from a template, moved by MoveThroughPath
 * until its hit event fires, and then examined before and after further frames. The fixture's hit
 * counter both records hits and ends the flying loop, so a test that shoots again must zero it
 * first. Randomness is seeded, which keeps the sink depth and the spin repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "support/HeadlessWorld.h"
#include "tests/src/gameplay/battle/BattleScene.h"

using namespace battle_testing;

namespace {

constexpr float DT = 2.0f / 60.0f;  // one frame of a volley's path time

// Something damageable that only counts its blows.
class Dummy final : public Cloneable<Dummy>, public IDamagable {
public:
    // The health stays the same whatever happens, so the recorded blows are the only trace of
    // damage.
    float Health() const override { return 10; }
    void Damage(const DamageInfo& info) override { blows.push_back(info); }
    std::vector<DamageInfo> blows;
};

// Arrows copied from the game's template, flown by hand, a wall 10 units ahead.
class ArrowFlight : public testing_support::HeadlessWorld {
protected:
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    // Members are initialised in the order they are declared, and the settings are built from the
    // surfaces, so these two lines cannot change places.
    Surfaces surfaces = MakeSurfaces(world);
    ArrowSettings settings = ArrowSettingsFor(surfaces);
    Arrow* arrowTemplate = nullptr;
    // Nearly level along +x at 5 units up.
    ProjectilePath path{0, 30, {0, 5, 0}, 5};
    // FlyToHit stops as soon as this is above zero. If it is left over from an earlier arrow, the
    // next one is not moved at all and still counts as having hit.
    int hits = 0;
    ArrowHitInfo lastHit;

    void SetUp() override {
        Random::InitState(11);
        arrowTemplate = &BuildArrowTemplate(world, ArrowLook{}, settings);
    }
    // The copy is made at the path's start with a damage of 5, the number that the blow and health
    // checks expect. Its handler writes into the fixture, so the latest report replaces the one
    // before.
    Arrow& Loose() {
        Arrow& arrow = world.Instantiate(*arrowTemplate, path.StartPoint(), math::Identity());
        arrow.SetDamage(5);
        arrow.OnHit += [this](const ArrowHitInfo& info) {
            ++hits;
            lastHit = info;
        };
        return arrow;
    }
    BoxCollider& Wall(PhysicsMaterial* material) {
        // Centred at 10.5 and 1 thick, so the face that meets the arrow lies at x = 10. The sync
        // that follows lets ray casts find the wall without waiting for a physics step.
        BoxCollider& wall = Box(world, "Wall", {10.5f, 0, 0}, {1, 20, 20}, CASTLE_LAYER, material);
        Physics::SyncTransforms();
        return wall;
    }
    // Flies until the arrow reports a hit; false if it never does within 2 s of path time.
    bool FlyToHit(Arrow& arrow) {
        // The flight time of 10 is far longer than the 2 s flown, so the trail is still clearly
        // visible until the hit: sqrt(1 - 2 / 10) is about 0.89 at the latest. A trail at 0
        // afterwards is therefore the work of the hit.
        for (int i = 0; i < 60 && hits == 0; ++i) arrow.MoveThroughPath(path, DT, 10);
        return hits > 0;
    }
    float TrailAlpha(Arrow& arrow) { return arrow.trail->GetMaterial().GetFloat("Alpha"); }
};

}  // namespace

TEST_F(ArrowFlight, AStepWithNothingInTheWayMovesAlongThePathAndFadesTheTrail) {
    Arrow& arrow = Loose();
    // Three steps of 0.05 make 0.15 of a flight of 0.6, a quarter of it, so the alpha is
    // sqrt(0.75), about 0.87.
    for (int i = 0; i < 3; ++i) arrow.MoveThroughPath(path, 0.05f, 0.6f);

    EXPECT_FLOAT_EQ(arrow.PathTime(), 0.15f);
    Vector3 p = path.Evaluate(0.15f);
    EXPECT_LT(glm::distance(arrow.GetTransform().Position(), p), 1e-5f);
    EXPECT_LT(glm::distance(arrow.TargetPosition(), p), 1e-5f);
    // The arrow points along the line from its previous position to its new one, not along the
    // curve's tangent, so the expected heading comes from the last two path points.
    Vector3 heading = glm::normalize(p - path.Evaluate(0.1f));
    EXPECT_GT(glm::dot(arrow.GetTransform().Forward(), heading), 0.99999f);
    EXPECT_NEAR(TrailAlpha(arrow), std::sqrt(1 - 0.15f / 0.6f), 1e-6f);
    EXPECT_EQ(hits, 0);
}

// The alpha is the root of the share still to fly: 0.3 of 1.2 leaves 0.75, and 0.3 of 0.4 leaves
// 0.25, whose root is 0.5. The last case goes past the end, where 1 - 0.3 / 0.2 is negative and
// must give 0 and not the root of a negative number.
TEST_F(ArrowFlight, TheTrailFadesWithTheShareOfTheFlightAndIsGoneOnceItIsOver) {
    struct Case {
        float flightTime;
        float alpha;
    };
    // One step of 0.3 s of path time.
    for (Case c : {Case{1.2f, std::sqrt(0.75f)}, Case{0.4f, 0.5f}, Case{0.3f, 0}, Case{0.2f, 0}}) {
        Arrow& arrow = Loose();
        arrow.MoveThroughPath(path, 0.3f, c.flightTime);
        EXPECT_NEAR(TrailAlpha(arrow), c.alpha, 1e-6f) << "flight time " << c.flightTime;
    }
    EXPECT_EQ(hits, 0);
}

TEST_F(ArrowFlight, ASurfaceWithNothingDamageableReactsByItsMaterialAndReportsNoUnit) {
    enum class Outcome { Stays, Attached, Falls, Removed };
    struct Case {
        const char* name;
        PhysicsMaterial* material;
        Outcome outcome;
    };
    // A wall without a material and one whose material has no entry must both behave like stone:
    // the arrow sinks in and stays, attached to nothing.
    const Case cases[] = {{"stone", surfaces.stone, Outcome::Stays},
                          {"no material", nullptr, Outcome::Stays},
                          {"unlisted", surfaces.unlisted, Outcome::Stays},
                          {"wood", surfaces.wood, Outcome::Attached},
                          {"metal", surfaces.metal, Outcome::Falls},
                          {"glass", surfaces.glass, Outcome::Removed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& wall = Wall(c.material);
        Arrow& arrow = Loose();
        // The counter still holds the previous case's hit; without this the new arrow would not
        // fly.
        hits = 0;
        ASSERT_TRUE(FlyToHit(arrow));
        // Reported in the very step that struck, the Destroy reaction included.
        EXPECT_EQ(hits, 1);
        EXPECT_FALSE(lastHit.unit);
        EXPECT_NEAR(lastHit.hitPoint.x, 10, 1e-4f);
        EXPECT_EQ(TrailAlpha(arrow), 0);

        // Tells later whether the arrow still exists. The plain reference must not be used after
        // the next frame, because by then the glass case has destroyed the arrow.
        Ref<Arrow> ref(&arrow);
        Vector3 tip = arrow.GetTransform().Position();
        auto* body = arrow.Owner().GetComponent<Rigidbody>();
        switch (c.outcome) {
            case Outcome::Stays:
            case Outcome::Attached:
                // Sunk between half and all of its length into the wall.
                EXPECT_GE(tip.x, 10 + 0.5f * 0.99f);
                // The wall is 1 thick with its face at 10, so at 11 the tip would just reach the
                // far side.
                EXPECT_LE(tip.x, 11.0f);
                EXPECT_EQ(body, nullptr);
                EXPECT_EQ(arrow.AttachedTransform(),
                          c.outcome == Outcome::Attached ? &wall.GetTransform() : nullptr);
                break;
            case Outcome::Falls:
                ASSERT_NE(body, nullptr);
                EXPECT_FALSE(body->IsKinematic());
                EXPECT_TRUE(arrow.bounceCollider->Enabled());
                // Left where the step put it.
                EXPECT_EQ(tip, arrow.TargetPosition());
                break;
            case Outcome::Removed:
                break;
        }
        Frames(1);
        EXPECT_EQ(bool(ref), c.outcome != Outcome::Removed);
        // Wall and arrow are cleared away and a frame is run, so the next case's arrow meets only
        // its own wall.
        world.Destroy(wall.Owner());
        if (ref)
            world.Destroy(ref->Owner());
        Frames(1);
    }
}

TEST_F(ArrowFlight, DamagesEverythingDamageableUnderTheStruckCollider) {
    BoxCollider& wall = Wall(surfaces.stone);
    auto& onWall = wall.Owner().AddComponent<Dummy>();
    // A child of the wall without a collider of its own, so damage can only reach it through the
    // collider above it.
    auto& below = Make("Plaque", &wall.GetTransform()).AddComponent<Dummy>();
    Arrow& arrow = Loose();
    ASSERT_TRUE(FlyToHit(arrow));

    for (Dummy* d : {&onWall, &below}) {
        ASSERT_EQ(d->blows.size(), 1u);
        const DamageInfo& blow = d->blows[0];
        EXPECT_EQ(blow.damage, 5);
        // Both blows name the struck collider's transform, even the one delivered to the child.
        EXPECT_EQ(blow.transform.Get(), &wall.GetTransform());
        EXPECT_NEAR(glm::length(blow.force), arrow.hitForce, 1e-4f);
        EXPECT_GT(blow.force.x, 9.9f);
        EXPECT_EQ(blow.point, lastHit.hitPoint);
    }
    // Damageable parts alone make no unit.
    EXPECT_FALSE(lastHit.unit);
}

TEST_F(ArrowFlight, ABounceSpinsAboutTheHeadingCrossTheNormalAndPushesIntoTheSurface) {
    // A wall turned so that the arrow strikes it at a slant.
    BoxCollider& wall = Wall(surfaces.metal);
    wall.GetTransform().SetRotation(math::Euler(0, 30, 20));
    Physics::SyncTransforms();

    // The hit draws the sink depth first, then the spin.
    Random::InitState(5);
    // The value is thrown away; the call only moves the generator on, so that the next draw equals
    // the arrow's spin.
    Random::Range(-1.0f, -0.5f);
    float spin = Random::Range(-arrowTemplate->torqueRange, arrowTemplate->torqueRange);
    // Starts the same sequence again for the real arrow. Anything that draws a random number
    // between here and the hit, or a changed order of draws in the hit, would make the expected
    // spin wrong.
    Random::InitState(5);
    Arrow& arrow = Loose();
    Vector3 lastHeading(0);
    for (int i = 0; i < 60 && hits == 0; ++i) {
        arrow.MoveThroughPath(path, DT, 10);
        // Ends up holding the heading of the step that struck, which is the one the bounce is
        // computed from.
        lastHeading = arrow.GetTransform().Forward();
    }
    ASSERT_EQ(hits, 1);

    RaycastHit surface;
    // The hit report is not used for the normal; a ray from one unit before the hit point, along
    // the same heading, finds it on the slanted wall.
    ASSERT_TRUE(Physics::Raycast(lastHit.hitPoint - lastHeading, lastHeading, surface, 2));
    auto* body = arrow.Owner().GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->MaxAngularVelocity(), 360);
    Vector3 expected = glm::cross(lastHeading, surface.normal) * spin;
    EXPECT_LT(glm::distance(body->AngularVelocity(), expected), 1e-3f);
    Vector3 local = arrow.GetTransform().InverseTransformDirection(body->AngularVelocity());
    // The spin axis is a cross product with the heading and so stands at right angles to it: the
    // arrow tumbles but does not roll about its own length. The next check makes sure that the
    // spin is not simply zero.
    EXPECT_NEAR(local.z, 0, 1e-4f);
    EXPECT_GT(glm::length(local), 0.1f);
    // The normal points out of the wall, so the minus sign means a push of 5 into it.
    EXPECT_LT(glm::distance(body->Velocity(), -5.0f * surface.normal), 1e-4f);
}

TEST_F(ArrowFlight, PierceAndAttachRidesAlongWithAMovingBody) {
    BoxCollider& wall = Wall(surfaces.wood);
    auto& body = wall.Owner().AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    Frames(1);
    Arrow& arrow = Loose();
    ASSERT_TRUE(FlyToHit(arrow));
    EXPECT_EQ(arrow.AttachedTransform(), &wall.GetTransform());
    Seconds(0.6);  // the wobble is over

    Transform& t = wall.GetTransform();
    // The arrow's place and rotation as seen from the wall, taken before the wall moves. They must
    // be the same afterwards, so the pose expected then is the wall's new one with these applied.
    Vector3 local = glm::inverse(t.Rotation()) * (arrow.GetTransform().Position() - t.Position());
    Quaternion relative = glm::inverse(t.Rotation()) * arrow.GetTransform().Rotation();
    t.SetPositionAndRotation({3, 4, -2}, math::Euler(10, 70, 5));
    Frames(1);

    EXPECT_LT(glm::distance(arrow.GetTransform().Position(), t.Position() + t.Rotation() * local),
              1e-3f);
    EXPECT_LT(math::Angle(arrow.GetTransform().Rotation(), t.Rotation() * relative), 0.05f);
}

TEST_F(ArrowFlight, AMaterialListedTwiceIsReportedAndTheFirstReactionKept) {
    // The capture starts before the arrow is made, because the error is already logged by the time
    // Loose returns.
    LogCapture log;
    // The template itself gets the second entry, so the clone carries both and the message names
    // the clone.
    arrowTemplate->interactions.push_back({ArrowInteractions::Destroy, surfaces.stone});
    Arrow& arrow = Loose();
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Arrow \"Arrow(Clone)\" lists the physics material \"Stone\" twice in its interactions; "
        "the first (Pierce) is kept. Remove the other entry from the arrow's interactions in "
        "content/arrows.json"));
    EXPECT_EQ(arrow.InteractionFor(surfaces.stone), ArrowInteractions::Pierce);
    EXPECT_EQ(arrow.InteractionFor(surfaces.metal), ArrowInteractions::Bounce);
}

// Arrows into a bowman standing 10 units ahead, facing them.
class ArrowIntoUnit : public ArrowFlight {
protected:
    Unit* target = nullptr;
    void SetUp() override {
        // The template and the seed come from the base fixture; the unit is built from the same
        // settings afterwards.
        ArrowFlight::SetUp();
        Templates t = MakeTemplates(world, settings);
        // The arrows arrive at the height of its hips.
        target = &Seat(world, *t.unit, {10, 3.5f, 0}, 1);
        Frames(1);
    }
};

TEST_F(ArrowIntoUnit, ARayThatFindsABoneSticksInItAndRidesAlong) {
    Arrow& arrow = Loose();
    ASSERT_TRUE(FlyToHit(arrow));
    EXPECT_EQ(lastHit.unit.Get(), target);
    // The arrow's damage is 5 and 5 health is left, so the unit was wounded exactly once, though
    // it has many bones to hit.
    EXPECT_FLOAT_EQ(target->Health(), 5);
    Transform* bone = arrow.AttachedTransform();
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->Owner().Layer(), RAGDOLL_LAYER);
    EXPECT_NE(bone->Owner().GetComponent<Rigidbody>(), nullptr);
    Ref<Arrow> ref(&arrow);
    Frames(1);
    // Still there after a frame: an arrow stuck in a bone is kept, unlike one that found none.
    EXPECT_TRUE(ref);
}

TEST_F(ArrowIntoUnit, ARayThatMissesEveryBoneRemovesTheArrowButStillWoundsAndReports) {
    Arrow& arrow = Loose();
    // No bone on the ragdoll ray's layers: it passes the unit by.
    arrow.ragdollMask = LayerMask(13);
    ASSERT_TRUE(FlyToHit(arrow));
    // The wound and the report come in the step that struck, while the arrow itself is gone only
    // after the next frame, so listeners can still read it.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(lastHit.unit.Get(), target);
    EXPECT_FLOAT_EQ(target->Health(), 5);
    Ref<Arrow> ref(&arrow);
    Frames(1);
    EXPECT_FALSE(ref);
}
