/*
 * Exercises the ray and overlap queries, along with the bounds and closest points of single
 * colliders. CompoundQueries puts two child colliders under one kinematic body and checks which
 * child a query reports as layers, positions and the enabled state change. Queries starts from an
 * empty world and covers buffers, exact shapes, triggers, static colliders and odd input. Layer
 * and enabled changes are checked without a step in between, while moved transforms are checked
 * after one step.
 */
#include <array>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

constexpr int PIECES = 8;  // a layer the arrows' masks leave out in these cases

// A still compound body at the origin: a root and two child colliders on the x axis.
class CompoundQueries : public testing_support::PhysicsFixture {
protected:
    Rigidbody* body = nullptr;
    BoxCollider* near = nullptr;
    BoxCollider* far = nullptr;

    void SetUp() override {
        SceneObject& root = Make("wall");
        body = &root.AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        // Neither child has a Rigidbody of its own, so both belong to the root's body. Along x,
        // near spans 1.5 to 2.5 and far 4.5 to 5.5, and they sit on different layers so that a
        // mask can tell them apart.
        near = &Box("near", Vector3(2, 0, 0), Vector3(1), &root.GetTransform(), PIECES);
        far = &Box("far", Vector3(5, 0, 0), Vector3(1), &root.GetTransform(), 0);
    }
};

}  // namespace

TEST_F(CompoundQueries, RayReportsTheChildItHitsOnTheLayersAsked) {
    struct Case {
        int mask;
        Collider* expected;
        float distance;
    };
    // The ray starts at x = -5, so near's face at 1.5 is 6.5 away and far's face at 4.5 is 9.5
    // away. Masking out PIECES must let the ray pass through near to far, and layer 3 holds
    // neither child.
    for (const Case& c : {Case{ALL_LAYERS, near, 6.5f}, Case{~(1 << PIECES), far, 9.5f},
                          Case{1 << PIECES, near, 6.5f}, Case{1 << 3, nullptr, 0}}) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        bool found = Physics::Raycast(Vector3(-5, 0, 0), Vector3(1, 0, 0), hit, 100, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found)
            continue;
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_EQ(hit.rigidbody, body);
        EXPECT_EQ(hit.GetTransform(), &body->GetTransform())
            << "the hit reports the body as the owner";
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // Adding the start, x = -5, turns the distance into a world position: 6.5 - 5 = 1.5.
        EXPECT_NEAR(hit.point.x, c.distance - 5, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    }
}

TEST_F(CompoundQueries, AChildMovedWithinItsBodyIsFoundWhereItWentAfterTheNextStep) {
    struct Case {
        const char* name;
        Vector3 bodyAt, nearAt;  // world positions after the move
    };
    for (const Case& c :
         {Case{"the piece moved, the body still", Vector3(0), Vector3(2, 3, 0)},
          Case{"the body moved, the piece kept in the world", Vector3(0, 0, 4), Vector3(2, 0, 0)},
          Case{"both moved", Vector3(0, 0, 4), Vector3(2, 3, 4)}}) {
        SCOPED_TRACE(c.name);
        // Lets the world take in the positions that the previous case put back at its end.
        Steps(1);
        // The body has to move first, since it carries its children along. In the second case near
        // is then set back to z = 0 in the world, which makes its local z -4.
        body->GetTransform().SetPosition(c.bodyAt);
        near->GetTransform().SetPosition(c.nearAt);
        Steps(1);
        RaycastHit hit;
        // The ray comes down from 10 above the piece and should stop at its top, half a unit over
        // its centre: 3.5 in the first case.
        ASSERT_TRUE(Physics::Raycast(c.nearAt + Vector3(0, 10, 0), Vector3(0, -1, 0), hit, 100,
                                     ALL_LAYERS));
        EXPECT_EQ(hit.collider, near);
        EXPECT_NEAR(hit.point.y, c.nearAt.y + 0.5f, 1e-3f);
        ASSERT_TRUE(Physics::Raycast(c.bodyAt + Vector3(5, 10, 0), Vector3(0, -1, 0), hit));
        EXPECT_EQ(hit.collider, far) << "the other piece rides with the body";
        body->GetTransform().SetPosition(Vector3(0));
        // The local position is restored, not the world one, so near returns to its old place
        // relative to the body.
        near->GetTransform().SetLocalPosition(Vector3(2, 0, 0));
    }
}

TEST_F(CompoundQueries, LayerChangesOfAChildCountForTheNextQuery) {
    near->Owner().SetLayer(IGNORE_RAYCAST_LAYER);
    // PIECES stays within the default mask, so far is still found after its change of layer. Both
    // changes count without a step.
    far->Owner().SetLayer(PIECES);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-5, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, far) << "layer 2 is skipped by default ray masks";
}

TEST_F(CompoundQueries, OverlapsReportEachChildOnce) {
    std::array<Collider*, 8> found{};
    // The sphere reaches from x = 0.5 to 6.5 and holds both children, which must come back as two
    // colliders although they share one body.
    int n = Physics::OverlapSphereNonAlloc(Vector3(3.5f, 0, 0), 3, found);
    ASSERT_EQ(n, 2);
    // The order of the results is left open, so this picks whichever entry is not near.
    EXPECT_EQ(found[0] == near ? found[1] : found[0], far);
    EXPECT_NE(found[0], found[1]);

    // The size is given as half extents: x from 1.4 to 2.6 covers near and stops short of far.
    n = Physics::OverlapBoxNonAlloc(Vector3(2, 0, 0), Vector3(0.6f), found);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(found[0], near);

    // The box is large enough for both children, so it is the mask alone that leaves near out.
    n = Physics::OverlapBoxNonAlloc(Vector3(3.5f, 0, 0), Vector3(10), found, math::Identity(),
                                    ~(1 << PIECES));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(found[0], far);
}

TEST_F(CompoundQueries, DisabledChildLeavesTheBodyUntilEnabledAgain) {
    // Only the component is switched off and its object stays active. The ray must pass where near
    // was and reach far, with no step in between.
    near->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-5, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, far);
    near->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(Vector3(-5, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, near);
}

class Queries : public testing_support::PhysicsFixture {};

TEST_F(Queries, RayBufferKeepsTheNearestHitsAndDropsTheRest) {
    std::vector<Collider*> boxes;
    // The boxes are made from the farthest to the nearest, at z = 8, 6, 4 and 2, so results in
    // order of creation would fail the checks below.
    for (int i = 0; i < 4; ++i)
        boxes.push_back(
            &Box(std::string("bone").append(std::to_string(i)), Vector3(0, 0, 2.0f * (4 - i))));
    std::array<RaycastHit, 3> three;
    // From z = -1 the near faces are 2.5, 4.5, 6.5 and 8.5 away. With room for three, the hit at
    // 8.5 is the one to drop.
    ASSERT_EQ(Physics::RaycastNonAlloc(Vector3(0, 0, -1), Vector3(0, 0, 1), three, 20), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three[size_t(i)].collider, boxes[size_t(3 - i)]) << i;
        EXPECT_NEAR(three[size_t(i)].distance, 2.5f + 2.0f * float(i), 1e-3f);
    }
    std::array<RaycastHit, 8> eight;
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0, 0, -1), Vector3(0, 0, 1), eight, 20), 4);
    // A length of 4 ends at z = 3, past the face at 1.5 but short of the next one at 3.5.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3(0, 0, -1), Vector3(0, 0, 1), eight, 4), 1)
        << "length limits hits";
    // An empty buffer is valid input and gives a count of 0.
    EXPECT_EQ(
        Physics::RaycastNonAlloc(Vector3(0, 0, -1), Vector3(0, 0, 1), std::span<RaycastHit>(), 20),
        0);
}

TEST_F(Queries, OverlapBufferDropsCollidersBeyondItsSize) {
    for (int i = 0; i < 5; ++i)
        Box(std::string("b").append(std::to_string(i)), Vector3(float(i) * 2, 0, 0));
    std::array<Collider*, 3> buffer{};
    // All five boxes lie inside the query, but the return value is the number written, not the
    // number found. Which three are kept is left open.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(4, 0, 0), Vector3(10, 1, 1), buffer), 3);
    EXPECT_EQ(Physics::OverlapBox(Vector3(4, 0, 0), Vector3(10, 1, 1)).size(), 5u);
}

TEST_F(Queries, OverlapsAreExactAgainstTheShapes) {
    // A box turned 45 degrees about y: its world bounds reach x = 0.707, its faces do not reach the
    // corners.
    BoxCollider& diamond = Box("diamond", Vector3(0));
    diamond.GetTransform().SetRotation(math::Euler(0, 45, 0));
    SphereCollider& ball = Make("ball").AddComponent<SphereCollider>();
    ball.GetTransform().SetPosition(Vector3(3, 0, 0));
    CapsuleCollider& pill = Make("pill").AddComponent<CapsuleCollider>();
    pill.GetTransform().SetPosition(Vector3(-3, 0, 0));
    struct Case {
        Vector3 centre;
        float radius;
        Collider* expected;
    };
    // Several misses lie inside the world bounds of a shape, so a test of bounds alone would
    // report them. The first centre is 0.65 along x and z, under 0.707, yet about 0.92 from the
    // middle along the face's normal, which leaves a gap of 0.42 to the face. The last is 0.45 to
    // the side of the pill's axis and 0.45 above its end, about 0.64 away, so the rounded end at
    // 0.5 is out of reach for a radius of 0.05.
    for (const Case& c :
         {Case{Vector3(0.65f, 0, 0.65f), 0.1f, nullptr}, Case{Vector3(0.8f, 0, 0), 0.2f, &diamond},
          Case{Vector3(3.6f, 0, 0), 0.05f, nullptr}, Case{Vector3(3.45f, 0, 0), 0.1f, &ball},
          Case{Vector3(-3, 1.2f, 0), 0.25f, &pill},
          Case{Vector3(-2.55f, 0.95f, 0), 0.05f, nullptr}}) {
        SCOPED_TRACE(c.centre.x);
        auto found = Physics::OverlapSphere(c.centre, c.radius);
        if (!c.expected) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], c.expected);
        }
    }
    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(1.3f, 0, 0), Vector3(0.25f), buffer), 0);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(1.3f, 0, 0), Vector3(0.25f), buffer,
                                          math::Euler(0, 45, 0)),
              0);
    // Turned like the diamond, the box has its centre about 0.707 out along both shared axes. Less
    // the half size of 0.35 that leaves 0.357, within the diamond's 0.5. At 1.3 with 0.25 it would
    // be 0.67, a miss.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc(Vector3(1.0f, 0, 0), Vector3(0.35f), buffer,
                                          math::Euler(0, 45, 0)),
              1);
}

TEST_F(Queries, TriggersAreIgnoredUnlessAsked) {
    BoxCollider& sensor = Box("sensor", Vector3(0, 0, 2));
    sensor.SetIsTrigger(true);
    BoxCollider& wall = Box("wall", Vector3(0, 0, 5));
    RaycastHit hit;
    // The sensor is nearer, but the default query passes through triggers and goes on to the wall.
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, &wall);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, 100, ALL_LAYERS,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, &sensor);
    // The sphere lies wholly inside the sensor, so only the trigger setting can explain an empty
    // result.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 2), 0.2f).empty());
    EXPECT_EQ(
        Physics::OverlapSphere(Vector3(0, 0, 2), 0.2f, ALL_LAYERS, QueryTriggerInteraction::Collide)
            .size(),
        1u);
}

TEST_F(Queries, StaticCollidersFollowTheirMovedTransformsAtTheNextStep) {
    SceneObject& castle = Make("castle");
    BoxCollider& tower = Box("tower", Vector3(0, 1, 0), Vector3(1, 2, 1), &castle.GetTransform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
    castle.GetTransform().SetPosition(Vector3(30, 4, 0));
    // The tower has no body, and its parent moved, not the tower itself. The step is what carries
    // the new place over to the queries.
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
    ASSERT_TRUE(Physics::Raycast(Vector3(30, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, &tower);
    // The parent's 4, the tower's local 1 and half its height, 1, add up to 6.
    EXPECT_NEAR(hit.point.y, 6, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // With no body to report, the hit falls back to the collider's own transform.
    EXPECT_EQ(hit.GetTransform(), &tower.GetTransform());

    castle.GetTransform().SetLocalScale(Vector3(2));
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Vector3(30, 20, 0), Vector3(0, -1, 0), hit));
    // The scale doubles both the local offset and the half height: 4 + 2 + 2 = 8.
    EXPECT_NEAR(hit.point.y, 8, 1e-3f) << "scaled with its parent";
}

TEST_F(Queries, UnlimitedRaysAndDegenerateInputs) {
    Box("ground", Vector3(0, -0.5f, 0), Vector3(100, 1, 100));
    RaycastHit hit;
    // No length is given, and the default must reach 5000 units down. Floats near 5000 lie about
    // 0.0005 apart, hence the wider tolerance for the hit point.
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5000, 0), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 0, 0.01f);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0), hit)) << "no direction, no ray";
    // A length of zero finds nothing, even with the ground straight below.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 0));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, 1, 0), hit));
}

TEST(ColliderGeometry, WorldBoundsAndClosestPoints) {
    World world;
    SceneObject& o = world.CreateObject("o");
    o.GetTransform().SetPosition(Vector3(1, 2, 3));
    o.GetTransform().SetRotation(math::Euler(0, 90, 0));
    o.GetTransform().SetLocalScale(Vector3(2));
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(Vector3(1, 2, 3));
    box.SetCenter(Vector3(0, 0.5f, 0));
    // Bounds come from the transform and the collider's settings, with no step run. The centre is
    // at 2 + 2 * 0.5 = 3. Half sizes are (1, 2, 3) after scaling, and the turn by 90 degrees swaps
    // x and z.
    Bounds b = box.GetBounds();
    EXPECT_NEAR(b.center.y, 3, 1e-4f);
    EXPECT_NEAR(b.extents.x, 3, 1e-4f) << "turned: the long side lies along x";
    EXPECT_NEAR(b.extents.y, 2, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1, 1e-4f);
    Vector3 p = box.ClosestPoint(Vector3(10, 3, 3));
    EXPECT_NEAR(p.x, 4, 1e-4f);
    // A point within the box is its own closest point.
    EXPECT_LT(glm::length(box.ClosestPoint(Vector3(1, 3, 3)) - Vector3(1, 3, 3)), 1e-5f)
        << "inside";

    SceneObject& c = world.CreateObject("c");
    auto& capsule = c.AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x. The height includes the round ends, so it reaches 2
    // each way.
    capsule.SetDirection(0);
    capsule.SetHeight(4);
    capsule.SetRadius(0.5f);
    Bounds cb = capsule.GetBounds();
    EXPECT_NEAR(cb.extents.x, 2, 1e-4f);
    EXPECT_NEAR(cb.extents.y, 0.5f, 1e-4f);
    Vector3 q = capsule.ClosestPoint(Vector3(5, 1, 0));
    // The inner segment ends at 2 - 0.5 = 1.5, and the closest point must lie one radius from that
    // end.
    EXPECT_NEAR(glm::length(q - Vector3(1.5f, 0, 0)), 0.5f, 1e-4f);
}
