/*
 * Checks rigid bodies against numbers worked out by hand: kinematic moves, forces and limits,
 * explosions, compounds built from child colliders, templates, joints and frozen rotation. Each
 * test builds a small scene with the fixture's helpers, advances it by whole fixed steps and reads
 * back poses, velocities, centres of mass and query hits. Gravity is off at the start of a test,
 * and those that need falling switch it on before they add bodies. Where a ray or a centre of mass
 * is read with no step after a change of hierarchy, the lack of a step is part of the check. Tests
 * that loop over cases destroy each case's object before the next.
 */
#include <array>

#include "PhysicsFixture.h"
#include "engine/physics/Joint.h"

using namespace engine;

namespace {

class Bodies : public testing_support::PhysicsFixture {
protected:
    // Without gravity a body keeps the velocity a test gives it, so speeds can be compared with
    // plain impulse sums.
    void SetUp() override { Physics::SetGravity(Vector3(0)); }
};

// Drives a kinematic body along x at a steady speed, one move per fixed step.
class Conveyor : public Cloneable<Conveyor> {
public:
    float speed = 2;

protected:
    // Needs a Rigidbody on the same object. Each target is taken from the position reached so far,
    // so moves add up: 2 * 0.02 = 0.04 per step, 2 units after 50 steps.
    void FixedUpdate() override {
        auto* rb = Owner().GetComponent<Rigidbody>();
        rb->MovePosition(rb->Position() + Vector3(speed * Time::FixedDeltaTime(), 0, 0));
    }
};

// The body's vertical speed at every fixed update (one physics step apart).
class VelocitySamples : public Cloneable<VelocitySamples> {
public:
    std::vector<float> y;

protected:
    // Only differences between neighbouring samples are meaningful, since the first may be taken
    // before gravity has acted at all.
    void FixedUpdate() override { y.push_back(Owner().GetComponent<Rigidbody>()->Velocity().y); }
};

}  // namespace

TEST_F(Bodies, KinematicMovePushesADynamicBody) {
    // The paddle is 1 wide, so its front face starts at x = 0.5 and, after 2 units of travel, ends
    // at 2.5.
    BoxCollider& paddle = Box("paddle", Vector3(0, 0, 0), Vector3(1, 2, 2));
    Rigidbody& mover = Body(paddle);
    mover.SetIsKinematic(true);
    paddle.Owner().AddComponent<Conveyor>();
    Rigidbody& crate = Body(Box("crate", Vector3(1.5f, 0, 0)));
    Steps(50);  // one second at 2 units per second
    EXPECT_NEAR(mover.Position().x, 2, 1e-3f)
        << "the kinematic body goes exactly where it is moved";
    // No velocity was set on the paddle; this one follows from its moves, 0.04 units in 0.02 s.
    EXPECT_NEAR(mover.Velocity().x, 2, 0.05f);
    // With the paddle's face at 2.5, a crate of half width 0.5 cannot have its centre behind 3;
    // the 0.1 leaves room for contact slop.
    EXPECT_GT(crate.Position().x, 2.9f) << "pushed ahead of the paddle";
    EXPECT_GT(crate.Velocity().x, 1.5f);
}

TEST_F(Bodies, ExplosionForceFallsOffWithDistance) {
    // Falloff is linear in the distance to the ball's nearest surface, not its centre. At x = 1
    // that distance is 0.5, giving 100 * (1 - 0.5 / 5) = 90; at x = 3 it is 2.5, giving 50; at x =
    // 6 it is 5.5, outside the radius. The upward modifier turns the push but leaves its strength
    // alone, so the last case still expects 50.
    struct Case {
        float x;         // centre of a unit sphere (radius 0.5)
        float upwards;   // upward modifier
        float expected;  // speed after a 100-unit impulse from the origin with radius 5
    };
    for (const Case& c :
         {Case{1, 0, 90}, Case{3, 0, 50}, Case{5, 0, 10}, Case{6, 0, 0}, Case{3, 2, 50}}) {
        SCOPED_TRACE(c.x);
        SphereCollider& ball = Make("ball").AddComponent<SphereCollider>();
        ball.GetTransform().SetPosition(Vector3(c.x, 0, 0));
        Rigidbody& rb = Body(ball);
        rb.AddExplosionForce(100, Vector3(0), 5, c.upwards, ForceMode::Impulse);
        EXPECT_NEAR(glm::length(rb.Velocity()), c.expected, 0.5f);
        // Beyond the radius the ball stays at rest and there is no direction to check.
        if (c.expected > 0) {
            EXPECT_GT(rb.Velocity().x, 0) << "away from the blast";
            // Lowering the blast by 2 makes the push point along (3, 2, 0), so about 28 of the 50
            // goes upwards; without a modifier y stays 0.
            EXPECT_EQ(rb.Velocity().y > 1, c.upwards > 0) << "a lowered blast lifts";
        }
        // The cases share one spot on the x axis or lie close together, so the ball must be gone
        // before the next one is made.
        world.DestroyImmediate(ball.Owner());
    }
    // As a continuous force it acts over the next step only.
    SphereCollider& ball = Make("ball").AddComponent<SphereCollider>();
    ball.GetTransform().SetPosition(Vector3(3, 0, 0));
    Rigidbody& rb = Body(ball);
    rb.AddExplosionForce(100, Vector3(0), 5);
    // One step is enough to apply the force; the other two would show a force that was kept, with
    // a speed of 3 instead of 50 * 0.02 = 1.
    Steps(3);
    EXPECT_NEAR(rb.Velocity().x, 50 * Time::FixedDeltaTime(), 1e-3f);
}

// Centres of mass are weighted by volume and given in the body's own frame. No step runs in this
// test, so each reading and each ray must already reflect the change of hierarchy just before it.
TEST_F(Bodies, CompoundIsRebuiltWhenPiecesMoveBetweenBodies) {
    SceneObject& wall = Make("wall");
    Rigidbody& a = wall.AddComponent<Rigidbody>();
    Box("left", Vector3(-1, 0, 0), Vector3(1), &wall.GetTransform());
    BoxCollider& right = Box("right", Vector3(1, 0, 0), Vector3(1), &wall.GetTransform());
    Box("big", Vector3(1, 0, 0), Vector3(2, 1, 1),
        &right.GetTransform());  // twice the volume, right of centre
    // Big hangs below right, which puts it at x = 2, and it counts twice for its volume of 2: (-1
    // + 1 + 4) / 4 = 1.
    EXPECT_NEAR(a.CenterOfMass().x, (-1 + 1 + 2 * 2) / 4.0f, 1e-4f);

    SceneObject& cluster = Make("Cluster");
    cluster.GetTransform().SetPosition(Vector3(0, 0, 5));
    Rigidbody& b = cluster.AddComponent<Rigidbody>();
    Box("stone", Vector3(-1, 0, 0), Vector3(1), &cluster.GetTransform());
    // Big is a child of right and changes bodies with it. Both stay at z = 0 in the world, which
    // is z = -5 in the frame of the cluster at z = 5.
    right.GetTransform().SetParent(&cluster.GetTransform());  // keeps its world pose: x = 1, z = 0

    // Only left remains in the wall.
    EXPECT_NEAR(a.CenterOfMass().x, -1, 1e-4f);
    EXPECT_NEAR(a.WorldCenterOfMass().x, -1, 1e-4f);
    // In x the sum is again 1; in z it is (0 - 5 - 10) / 4 = -3.75.
    Vector3 com = b.CenterOfMass();  // stone (-1, 0, 0), right (1, 0, -5), big (2, 0, -5) x2
    EXPECT_NEAR(com.x, (-1 + 1 + 2 * 2) / 4.0f, 1e-4f);
    EXPECT_NEAR(com.z, (0 - 5 - 2 * 5) / 4.0f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, &right);
    EXPECT_EQ(hit.rigidbody, &b);
    EXPECT_EQ(right.AttachedRigidbody(), &b);

    // A rigid body added to a piece takes it out of its compound; removing it gives it back.
    Rigidbody& own = right.Owner().AddComponent<Rigidbody>();
    // Big goes with right to the new body, the nearest one above it, so stone alone is left in the
    // cluster.
    EXPECT_NEAR(b.CenterOfMass().x, -1, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, &own);
    // Only the component is destroyed. Right and big stay where they are and join the next body up
    // the hierarchy, which brings the centre back to 1.
    world.DestroyImmediate(own);
    EXPECT_NEAR(b.CenterOfMass().x, 1, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, &b);

    // A centre set by hand replaces the computed one until it is reset; the reset works it out
    // from the present pieces again.
    b.SetCenterOfMass(Vector3(0, 2, 0));
    EXPECT_EQ(b.CenterOfMass(), Vector3(0, 2, 0));
    b.ResetCenterOfMass();
    EXPECT_NEAR(b.CenterOfMass().x, 1, 1e-4f);
}

TEST_F(Bodies, FallingCompoundKeepsItsPiecesInPlace) {
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    // The ground's top is at y = 0, so unit cubes rest with their centres at 0.5.
    Box("ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    SceneObject& wall = Make("wall");
    wall.GetTransform().SetPosition(Vector3(0, 2, 0));
    wall.AddComponent<Rigidbody>();
    BoxCollider& left = Box("left", Vector3(-1, 0, 0), Vector3(1), &wall.GetTransform());
    BoxCollider& right = Box("right", Vector3(1, 0, 0), Vector3(1), &wall.GetTransform());
    // The drop of 1.5 units takes a little over half a second; 120 steps are 2.4 s, which leaves
    // time to settle.
    Steps(120);
    EXPECT_NEAR(left.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(right.GetTransform().Position().y, 0.5f, 0.05f);
    // The pieces share one rigid body, so their spacing has a much tighter tolerance than their
    // resting height.
    EXPECT_NEAR(right.GetTransform().Position().x - left.GetTransform().Position().x, 2, 1e-3f);
    EXPECT_NEAR(wall.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, ABodyOfOneOffCentreColliderTurnsAboutThatCollidersCentre) {
    // A standing figure's capsule sits above its feet, at the centre of its body's mass.
    BoxCollider& box = Box("figure", Vector3(3, 0, 0), Vector3(1, 2, 1));
    // The collider's middle is now at (3, 1, 0) in the world, and the box spans y = 0 to 2 while
    // the object's origin stays at the feet.
    box.SetCenter(Vector3(0, 1, 0));
    Rigidbody& rb = Body(box);
    Steps(1);
    EXPECT_NEAR(glm::distance(rb.WorldCenterOfMass(), Vector3(3, 1, 0)), 0, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);

    rb.SetAngularVelocity(Vector3(0, 0, 2));
    // 25 steps are half a second, so 2 radians per second turns the figure by about 1 radian.
    Steps(25);
    const Transform& t = rb.GetTransform();
    // The collider's centre is carried through the object's transform, so this fails if the
    // transform is written back as though the body turned about the object's origin.
    EXPECT_NEAR(glm::distance(t.TransformPoint(box.Center()), Vector3(3, 1, 0)), 0, 1e-3f)
        << "the middle of the box stays put";
    // Turning 1 radian on a circle of radius 1 moves the feet along a chord of 2 * sin(0.5), about
    // 0.96.
    EXPECT_GT(glm::distance(t.Position(), Vector3(3, 0, 0)), 0.5f) << "the feet swing round it";
    EXPECT_NEAR(glm::distance(t.Position(), Vector3(3, 1, 0)), 1, 1e-3f);
}

TEST_F(Bodies, StepLengthFollowsTheFixedStep) {
    Physics::SetGravity(Vector3(0, -10, 0));
    for (float step :
         {0.02f, 0.0004f}) {  // normal time, and slow motion at 0.02 as the level runs it
        SCOPED_TRACE(step);
        // Time scale and fixed step shrink by the same ratio: a step of 0.0004 goes with a scale
        // of 0.02, so the number of steps per real second stays the same.
        Time::SetTimeScale(step / 0.02f);
        Time::SetFixedDeltaTime(step);
        SphereCollider& ball = Make("ball").AddComponent<SphereCollider>();
        Body(ball);
        auto& samples = ball.Owner().AddComponent<VelocitySamples>();
        Steps(4);
        // Guards the loop below, which would pass without comparing anything if there were fewer
        // than two samples. Each difference should be one step of gravity: -0.2 at the normal
        // step, -0.004 in slow motion.
        ASSERT_GE(samples.y.size(), 3u);
        for (size_t i = 1; i < samples.y.size(); ++i)
            EXPECT_NEAR(samples.y[i] - samples.y[i - 1], -10 * step, 1e-5f);
        world.DestroyImmediate(ball.Owner());
    }
}

TEST_F(Bodies, VelocitiesForcesAndLimits) {
    Rigidbody& rb = Body(Box("crate", Vector3(0)), 2);
    // An impulse is divided by the mass, 4 / 2 = 2, while the velocity change after it ignores the
    // mass. Both can be read back before a step.
    rb.AddForce(Vector3(4, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb.Velocity().x, 2, 1e-5f);
    rb.AddForce(Vector3(0, 3, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(rb.Velocity().y, 3, 1e-5f);
    // Asks for 100 radians per second, far over the limit; the clamped value is read after a step.
    rb.AddRelativeTorque(Vector3(0, 0, 100), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(glm::length(rb.AngularVelocity()), 7, 1e-3f) << "clamped to the default maximum";
    // With the limit raised the same 100 gets through. The wide tolerance allows for a little loss
    // over the step.
    rb.SetMaxAngularVelocity(360);
    rb.SetAngularVelocity(Vector3(0, 0, 100));
    Steps(1);
    EXPECT_NEAR(rb.AngularVelocity().z, 100, 1.0f);
    rb.SetVelocity(Vector3(0));
    // 10 / 2 = 5 units per second squared, which over one step of 0.02 s gives a speed of 0.1.
    rb.AddForce(Vector3(0, 0, 10));  // 10 N on 2 kg for one step
    Steps(1);
    EXPECT_NEAR(rb.Velocity().z, 5 * Time::FixedDeltaTime(), 1e-4f);
    rb.SetIsKinematic(true);
    rb.AddForce(Vector3(100, 0, 0), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(glm::length(rb.Velocity()), 0, 1e-4f) << "kinematic bodies ignore forces";
}

TEST_F(Bodies, TurningKinematicEndsTheMotionItReads) {
    struct Case {
        const char* name;
        bool inWorld;  // turned while its body is in the simulation, or while disabled
    };
    for (const Case& c : {Case{"in the world", true}, Case{"while disabled", false}}) {
        SCOPED_TRACE(c.name);
        Rigidbody& rb = Body(Box("crate", Vector3(0)));
        rb.SetVelocity(Vector3(3, -4, 0));
        rb.SetAngularVelocity(Vector3(0, 0, 2));
        // The steps put the velocity through the simulation first, so both the body's own state
        // and the simulated one have motion to lose. The speed is 5, from 3 and 4.
        Steps(2);
        ASSERT_NEAR(glm::length(rb.Velocity()), 5, 1e-3f);
        // In the second case this takes the body out of the world before it turns kinematic, so
        // the stop must also reach a velocity kept for its return.
        rb.SetEnabled(c.inWorld);
        rb.SetIsKinematic(true);
        EXPECT_EQ(rb.Velocity(), Vector3(0));
        EXPECT_EQ(rb.AngularVelocity(), Vector3(0));
        // Velocities set on a kinematic body must not take hold, nor turn up once the body is
        // enabled again.
        rb.SetVelocity(Vector3(1, 0, 0));
        rb.SetAngularVelocity(Vector3(1, 0, 0));
        rb.SetEnabled(true);
        EXPECT_EQ(rb.Velocity(), Vector3(0)) << "a kinematic body moves only as it is moved";
        EXPECT_EQ(rb.AngularVelocity(), Vector3(0));
        // A step without a move must leave the position exactly as it was, hence the equality
        // without a tolerance.
        Vector3 at = rb.Position();
        Steps(1);
        EXPECT_EQ(rb.Position(), at);
        EXPECT_EQ(rb.Velocity(), Vector3(0));
        // Moving 0.1 in one step of 0.02 s reads as a speed of 5, and only because of this move.
        rb.MovePosition(at + Vector3(0, 0.1f, 0));
        Steps(1);
        EXPECT_NEAR(rb.Velocity().y, 0.1f / Time::FixedDeltaTime(), 0.01f) << "its move's speed";
        world.DestroyImmediate(rb.Owner());
    }
}

TEST_F(Bodies, CopiesOfATemplateAreSeparateBodies) {
    SceneObject& prefab = world.CreateTemplate("crate");
    auto& box = prefab.AddComponent<BoxCollider>();
    box.SetSize(Vector3(2));
    auto& rb = prefab.AddComponent<Rigidbody>();
    rb.SetMass(3);
    rb.SetIsKinematic(true);
    // The template has a collider and a body but takes no part in the simulation: it is not
    // counted, and a ray through its place hits nothing.
    EXPECT_EQ(physics.BodyCount(), 0);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0)));
    SceneObject& a = world.Instantiate(prefab, Vector3(0), math::Identity());
    SceneObject& b = world.Instantiate(prefab, Vector3(5, 0, 0), math::Identity());
    Steps(1);
    EXPECT_EQ(physics.BodyCount(), 2);
    EXPECT_EQ(a.GetComponent<Rigidbody>()->Mass(), 3);
    EXPECT_TRUE(b.GetComponent<Rigidbody>()->IsKinematic());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(5, 5, 0), Vector3(0, -1, 0), hit));
    // Compared by address, so the hit must lead to this copy's own body and not to the other
    // copy's or the template's.
    EXPECT_EQ(hit.rigidbody, b.GetComponent<Rigidbody>());
    // The template's box is 2 high, so a copy at y = 0 has its top at 1.
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
}

TEST_F(Bodies, JointsHoldLimbsAndSurviveRagdollSwitches) {
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    BoxCollider& torso = Box("torso", Vector3(0, 5, 0), Vector3(1, 2, 1));
    Rigidbody& torsoBody = Body(torso, 5);
    torsoBody.SetIsKinematic(true);
    // The anchor is the world point where the top of the limb starts, and where the joint must
    // hold it.
    struct Limb {
        Rigidbody* body;
        Vector3 anchor;
    };
    std::vector<Limb> limbs;
    for (int i = 0; i < 2; ++i) {
        CapsuleCollider& arm = Make(i ? "hinged" : "shoulder").AddComponent<CapsuleCollider>();
        arm.SetRadius(0.2f);
        arm.SetHeight(1.5f);
        // The arm is 1.5 long with its centre at 4.25, so its top is at 4.25 + 0.75 = 5, the
        // height of the torso's centre.
        arm.GetTransform().SetPosition(Vector3(i ? -1.2f : 1.2f, 4.25f, 0));
        Rigidbody& rb = Body(arm);
        Joint* joint = nullptr;
        if (i) {
            auto& hinge = arm.Owner().AddComponent<HingeJoint>();
            hinge.SetAxis(Vector3(0, 0, 1));
            hinge.SetUseLimits(true);
            hinge.SetLimits(-30, 30);
            joint = &hinge;
        } else {
            joint = &arm.Owner().AddComponent<CharacterJoint>();
        }
        // Given in the arm's own frame, 0.75 above its centre, which is the same point topOf
        // follows.
        joint->SetAnchor(Vector3(0, 0.75f, 0));
        joint->SetConnectedBody(&torsoBody);
        limbs.push_back({&rb, Vector3(i ? -1.2f : 1.2f, 5, 0)});
    }
    auto topOf = [](Rigidbody& rb) {
        return rb.GetTransform().TransformPoint(Vector3(0, 0.75f, 0));
    };
    // The shoulder is kicked along z. The hinge is kicked along x, across its z axis, so that it
    // swings towards its limits.
    limbs[0].body->AddForce(Vector3(0, 0, 5), ForceMode::VelocityChange);
    limbs[1].body->AddForce(Vector3(5, 0, 0), ForceMode::VelocityChange);
    Steps(100);
    for (auto& l : limbs) {
        EXPECT_LT(glm::length(topOf(*l.body) - l.anchor), 0.05f) << l.body->Owner().Name();
        EXPECT_LT(l.body->Position().y, 4.9f) << "hangs below the shoulder";
    }
    // The arm started without rotation, so its angle from identity is the hinge's swing; 2 degrees
    // are allowed over the limit of 30.
    float tilt = math::Angle(limbs[1].body->Rotation(), math::Identity());
    EXPECT_LT(tilt, 32) << "the hinge keeps to its limits";

    // Ragdoll switching: the limbs go kinematic with the torso moved, then fall again from there.
    for (auto& l : limbs) l.body->SetIsKinematic(true);
    // Torso and limbs rise by the same 3 units while all are kinematic, so the joints are not
    // stretched when the limbs are let go.
    torso.Owner().GetTransform().SetPosition(Vector3(0, 8, 0));
    for (auto& l : limbs) l.body->GetTransform().Translate(Vector3(0, 3, 0), true);
    // Steps taken while still kinematic let the bodies take up their new poses before forces act
    // on them again.
    Steps(2);
    for (auto& l : limbs) l.body->SetIsKinematic(false);
    Steps(60);
    for (auto& l : limbs)
        EXPECT_LT(glm::length(topOf(*l.body) - (l.anchor + Vector3(0, 3, 0))), 0.05f);
}

TEST_F(Bodies, AWallLosingPiecesOneByOneAnswersQueriesAtOnceAndRecomputesItsCentre) {
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 10));
    SceneObject& wall = Make("wall");
    Rigidbody& body = wall.AddComponent<Rigidbody>();
    std::vector<BoxCollider*> pieces;
    for (int i = 0; i < 10; ++i)
        pieces.push_back(
            &Box("piece", Vector3(float(i), 0.5f, 0), Vector3(1), &wall.GetTransform()));
    Steps(30);  // resting on the floor, in contact while it falls apart
    SceneObject& cluster = Make("Cluster");
    Rigidbody& split = cluster.AddComponent<Rigidbody>();
    // Pieces go from the far end inwards, so piece i - 1 is the new end of the wall. The two rays
    // check both sides of the break with no step in between.
    for (int i = 9; i >= 5; --i) {
        pieces[size_t(i)]->GetTransform().SetParent(&cluster.GetTransform());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(float(i), 5, 0), Vector3(0, -1, 0), hit));
        EXPECT_EQ(hit.collider, pieces[size_t(i)]);
        EXPECT_EQ(hit.rigidbody, &split);
        ASSERT_TRUE(Physics::Raycast(Vector3(float(i - 1), 5, 0), Vector3(0, -1, 0), hit));
        EXPECT_EQ(hit.rigidbody, &body);
        // The query reaches from x = 1.6 to 2.4, inside piece 2, which stays in the wall all
        // along.
        EXPECT_EQ(Physics::OverlapBox(Vector3(2, 0.5f, 0), Vector3(0.4f)).front(), pieces[2]);
    }
    world.DestroyImmediate(pieces[0]->Owner());
    Steps(1);
    // Pieces 1 to 4 average (1 + 2 + 3 + 4) / 4 = 2.5; pieces 5 to 9 average 7.
    EXPECT_NEAR(body.WorldCenterOfMass().x, 2.5f, 0.01f) << "pieces 1 to 4 are left";
    EXPECT_NEAR(split.WorldCenterOfMass().x, 7, 0.01f);
    Steps(30);
    EXPECT_NEAR(pieces[1]->GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(pieces[9]->GetTransform().Position().y, 0.5f, 0.05f);
}

// Pieces leave a body one at a time while it is in the world (taken out of its compound
// in place) and many at once before it is built again, in no particular order, some from
// below a child object: every piece is still found where it is, in the body it is in.
TEST_F(Bodies, PiecesLeavingInAnyOrderLeaveTheOthersFoundInTheirBodies) {
    SceneObject& wall = Make("wall");
    Rigidbody& body = wall.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    SceneObject& row = Make("top row", &wall.GetTransform());
    row.GetTransform().SetLocalPosition(Vector3(0, 8, 0));
    std::vector<BoxCollider*> pieces;
    for (int i = 0; i < 40; ++i) {
        // Unit cubes 2 apart, in 5 rows of 8, leave gaps of 1, so a small query at one piece
        // cannot touch another. Pieces 32 to 39 hang below the row object at y = 8 and have that
        // height taken off their local position.
        Vector3 at(float(i % 8) * 2, float(i / 8) * 2, 0);
        bool top = i >= 32;
        pieces.push_back(&Box("piece " + std::to_string(i), top ? at - Vector3(0, 8, 0) : at,
                              Vector3(1), top ? &row.GetTransform() : &wall.GetTransform()));
    }
    SceneObject& cluster = Make("Cluster");
    Rigidbody& split = cluster.AddComponent<Rigidbody>();
    split.SetIsKinematic(true);
    // Puts the wall into the world as a finished compound, so that later changes work on a body
    // already built.
    Steps(1);

    // Runs parallel to the pieces: the body each one should be found in, or null once it is
    // destroyed.
    std::vector<Rigidbody*> owner(pieces.size(), &body);
    auto expectEachInItsBody = [&](const char* when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!owner[i])
                continue;
            const Vector3 at = pieces[i]->GetTransform().Position();
            RaycastHit hit;
            // A failed ASSERT leaves only this lambda; the test itself goes on to its next move.
            ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 0, 5), Vector3(0, 0, -1), hit)) << i;
            EXPECT_EQ(hit.collider, pieces[i]) << i;
            EXPECT_EQ(hit.rigidbody, owner[i]) << i;
            EXPECT_EQ(Physics::OverlapBox(at, Vector3(0.2f)), std::vector<Collider*>{pieces[i]})
                << i;
        }
    };
    // Reparenting keeps the world pose, so the piece must be found at the same place but under the
    // other body.
    auto move = [&](int i, Rigidbody& to) {
        pieces[size_t(i)]->GetTransform().SetParent(&to.GetTransform());
        owner[size_t(i)] = &to;
    };

    // Checking after each move makes the queries see the compound with just one more piece gone.
    for (int i : {7, 0, 39, 20, 21, 13, 32}) {
        move(i, split);
        expectEachInItsBody("one at a time");
    }
    // No query or step comes between these moves, so the bodies face all of them together.
    for (int i : {1, 38, 15, 16, 30, 2, 3, 33, 34}) move(i, split);
    expectEachInItsBody("many at once");
    for (int i : {5, 36, 9}) {
        world.DestroyImmediate(pieces[size_t(i)]->Owner());
        owner[size_t(i)] = nullptr;
    }
    // These return to the wall itself, so piece 39, which began below the row object, is now a
    // direct child.
    for (int i : {39, 0, 16}) move(i, body);
    expectEachInItsBody("some destroyed, some back");
    Steps(1);
    expectEachInItsBody("after a step");
}

// A tall figure on a floor, nudged at its top: free, it tips over; with its rotation
// frozen it only slides, upright, and a copy keeps the freeze.
TEST_F(Bodies, AFrozenRotationKeepsAStandingFigureUpright) {
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    struct Case {
        bool freeze;
        bool copied;
        bool tips;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "freeze " << c.freeze << " copied " << c.copied);
        BoxCollider& figure = Box("figure", Vector3(0, 1, 0), Vector3(0.4f, 2, 0.4f));
        Rigidbody& rb = Body(figure);
        // Set before the copy is made, so the copied case shows that the setting travels with the
        // body.
        rb.SetFreezeRotation(c.freeze);
        Rigidbody* body = &rb;
        if (c.copied) {
            body = world.Instantiate(figure.Owner()).GetComponent<Rigidbody>();
            // Original and copy stand in the same place; the original has to go before a step
            // makes them collide.
            world.DestroyImmediate(figure.Owner());
        }
        Steps(2);
        // The push acts 1.8 above the body's position, so it brings spin as well as speed.
        body->AddForceAtPosition(Vector3(0, 0, -3), body->Position() + Vector3(0, 1.8f, 0),
                                 ForceMode::Impulse);
        Steps(100);
        const float tilt = glm::degrees(glm::angle(body->Rotation()));
        if (c.tips) {
            EXPECT_GT(tilt, 30) << "a free figure falls over";
        } else {
            EXPECT_LT(tilt, 0.01f) << "a frozen figure stays upright";
            // Only turning is frozen: the impulse must still move the figure along -z.
            EXPECT_LT(body->Position().z, -0.1f) << "and is still pushed along";
        }
        world.DestroyImmediate(body->Owner());
    }
}

// Pieces are checked for moves relative to their body only when something below the
// body changed: a move of a middle object, or of a piece, after steps without any,
// still carries the pieces' shapes along.
TEST_F(Bodies, PiecesFollowMovesBelowTheBodyAfterStillSteps) {
    SceneObject& wall = Make("wall");
    wall.AddComponent<Rigidbody>();
    SceneObject& middle = Make("middle", &wall.GetTransform());
    BoxCollider& deep = Box("deep", Vector3(1, 0, 0), Vector3(1), &middle.GetTransform());
    BoxCollider& near = Box("near", Vector3(-1, 0, 0), Vector3(1), &wall.GetTransform());
    // Steps without any change, so the move that follows has to be noticed after a quiet spell.
    Steps(3);

    // The object to move and its new local position, then the piece to look for with the world
    // positions it should reach and leave.
    struct Move {
        Transform* moved;
        Vector3 to;
        BoxCollider* piece;
        Vector3 expected;
        Vector3 vacated;
    };
    const std::array<Move, 2> moves{{
        {&middle.GetTransform(), Vector3(0, 0, 4), &deep, Vector3(1, 0, 4), Vector3(1, 0, 0)},
        {&near.GetTransform(), Vector3(-3, 0, 0), &near, Vector3(-3, 0, 0), Vector3(-1, 0, 0)},
    }};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.piece->Owner().Name());
        // In the first case the piece's own local position does not change; only its parent moves,
        // from z = 0 to 4.
        m.moved->SetLocalPosition(m.to);
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(m.expected + Vector3(0, 5, 0), Vector3(0, -1, 0), hit));
        EXPECT_EQ(hit.collider, m.piece);
        EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
        // A shape left behind at the old place would be hit here.
        EXPECT_FALSE(Physics::Raycast(m.vacated + Vector3(0, 5, 0), Vector3(0, -1, 0), hit));
        Steps(3);
    }
}
