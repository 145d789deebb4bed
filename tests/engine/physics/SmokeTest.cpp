/*
 * Drops a crate from y = 3 onto ground whose top is y = 0, then checks that it rests at 0.5 and
 * that a ray meets its top at 1.
 */
#include "PhysicsFixture.h"

using namespace engine;

class Smoke : public testing_support::PhysicsFixture {};

TEST_F(Smoke, BoxFallsOntoGroundAndRests) {
    Box("ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    auto& rb = Body(Box("crate", Vector3(0, 3, 0)));
    Steps(200);
    EXPECT_NEAR(rb.GetTransform().Position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, rb.Owner().GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}
