/*
 * Checks that the physics world's bodies and colliders keep pace with objects, components and
 * whole scenes as they come and go. The tests build their objects through the fixture's Box, Body
 * and Make, change them from outside or from inside a collision callback, and then read body
 * counts, ray hits or resting positions. Some checks follow a change at once and others only after
 * fixed steps, so where a Steps call stands is part of what is tested.
 */
#include "PhysicsFixture.h"
#include "engine/physics/Joint.h"

using namespace engine;
using testing_support::CollisionLog;

namespace {

class Lifetime : public testing_support::PhysicsFixture {
protected:
    // A scene of a floor and a stack of crates, as a scene builder makes it.
    void BuildYard() {
        // The floor is 1 thick around y = -0.5, so its top lies at y = 0.
        Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        // Unit crates 1.01 apart, with centres at 0.5, 1.51, 2.52 and 3.53, start with a gap of
        // 0.01 between them instead of overlapping.
        for (int i = 0; i < 4; ++i) Body(Box("crate", Vector3(0, 0.5f + float(i) * 1.01f, 0)));
    }
};

}  // namespace

TEST_F(Lifetime, SceneReloadsReplaceEveryBody) {
    world.RegisterScene(1, "Yard", [&](Scene&) { BuildYard(); });
    SceneObject& keeper = Make("keeper");
    keeper.AddComponent<SphereCollider>();
    keeper.AddComponent<Rigidbody>().SetUseGravity(false);
    world.DontDestroyOnLoad(keeper);
    for (int round = 0; round < 3; ++round) {
        world.LoadSceneNow(1);
        Steps(20);
        // The count must not grow from round to round: crates left over from the load before would
        // make it 9 in the second round.
        EXPECT_EQ(physics.BodyCount(), 5) << "four crates and the one kept across loads";
        EXPECT_EQ(physics.StaticCount(), 1);
    }
    world.LoadScene(1);  // at the end of a frame, in the middle of contacts
    Frames(1);
    Steps(5);
    EXPECT_EQ(physics.BodyCount(), 5);
}

TEST_F(Lifetime, DeactivatedObjectsLeaveTheSimulationAndComeBack) {
    SceneObject& wall = Make("wall");
    wall.AddComponent<Rigidbody>().SetIsKinematic(true);
    BoxCollider& piece = Box("piece", Vector3(0, 0, 3), Vector3(1), &wall.GetTransform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    wall.SetActive(false);
    // No step runs between the switch and the ray, so the query has to see the change at once.
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(physics.BodyCount(), 0);
    wall.SetActive(true);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, &piece);
    // This time only the child goes inactive. The wall's body stays, but its one shape must be
    // gone from queries.
    piece.Owner().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
}

TEST_F(Lifetime, CallbacksMayBuildBreakAndRegroupBodies) {
    BoxCollider& floor = Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    auto& log = floor.Owner().AddComponent<CollisionLog>();
    SceneObject& wall = Make("wall");
    wall.GetTransform().SetPosition(Vector3(0, 2, 0));
    wall.AddComponent<Rigidbody>();
    BoxCollider& left = Box("left", Vector3(-0.5f, 0, 0), Vector3(1), &wall.GetTransform());
    Box("right", Vector3(0.5f, 0, 0), Vector3(1), &wall.GetTransform());
    int spawned = 0;
    log.onEnter = [&](const Collision& c) {
        // The count rises on every contact, but only the first one gets past this test and
        // rebuilds the bodies.
        if (spawned++)
            return;
        // As a piece breaking off: its own body, out of the wall, and a new crate.
        left.Owner().AddComponent<Rigidbody>();
        left.GetTransform().SetParent(nullptr);
        Body(Box("debris", Vector3(5, 1, 0)));
        // The ray is cast while the callback is still running, and it must already find the piece
        // under its new body.
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(Vector3(-0.5f, 5, 0), Vector3(0, -1, 0), hit));
        EXPECT_EQ(hit.rigidbody, left.Owner().GetComponent<Rigidbody>());
    };
    Steps(100);
    EXPECT_GE(spawned, 3) << "the wall, the piece and the debris each land once";
    EXPECT_EQ(physics.BodyCount(), 3);
    EXPECT_NEAR(left.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(wall.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(Lifetime, JointToADestroyedBodyHoldsToTheWorld) {
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    Rigidbody& torso = Body(Box("torso", Vector3(0, 5, 0)));
    torso.SetIsKinematic(true);
    Rigidbody& arm = Body(Box("arm", Vector3(0, 4, 0)));
    auto& joint = arm.Owner().AddComponent<CharacterJoint>();
    // Half a unit above the arm's centre, the anchor lies at y = 4.5 in the world, on the torso's
    // lower face.
    joint.SetAnchor(Vector3(0, 0.5f, 0));
    joint.SetConnectedBody(&torso);
    Steps(10);
    world.Destroy(torso.Owner());
    Steps(60);
    EXPECT_EQ(joint.ConnectedBody(), nullptr);
    EXPECT_NEAR(arm.Position().y, 4, 0.1f) << "still hanging where it was";
    // The joint has no connected body by now, and destroying its owner must still leave nothing
    // behind.
    world.Destroy(arm.Owner());
    Steps(2);
    EXPECT_EQ(physics.BodyCount(), 0);
}
