/*
 * Drops boxes and balls onto static and kinematic colliders and checks what the collision
 * callbacks report and where the bodies end up. The fixtures build a ground, or a ground and a
 * two-piece wall, and hang a CollisionLog on the objects of interest. A test adds its bodies, runs
 * a number of steps and then reads the entered lists of those logs. The same hit is read from both
 * sides, so normals, impulses and collider roles have to mirror each other. Expected speeds and
 * impulses come from the free-fall formula, with wide tolerances for the stepped simulation.
 */
#include <glm/gtx/norm.hpp>
#include <string>

#include "PhysicsFixture.h"

using namespace engine;
using testing_support::CollisionLog;

namespace {

// Differs from the layers 3, 4 and 5 that the tests give to other objects, so a layer check can
// tell the ground from them.
constexpr int GROUND_LAYER = 9;

class Contacts : public testing_support::PhysicsFixture {
protected:
    // Both pointers are set in SetUp and point at components the world holds; they dangle once a
    // test destroys the ground.
    BoxCollider* ground = nullptr;
    CollisionLog* groundLog = nullptr;
    void SetUp() override {
        // The box is 1 high and centred at -0.5, so its top is at y = 0 and heights in the tests
        // can be read as heights above the ground.
        ground = &Box("ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), nullptr, GROUND_LAYER);
        groundLog = &ground->Owner().AddComponent<CollisionLog>();
    }
};

}  // namespace

// Each case drops a crate and compares the report with v = sqrt(2gh) and an impulse of m * v. For
// mass 10 from height 5 that is 9.9 and 99, above 70; mass 1 from 0.5 gives 3.1; mass 40 from 1
// gives 4.43 and 177, so a heavy crate passes the threshold even at low speed.
TEST_F(Contacts, LandingReportsOneEnterWithItsImpulseAndTheOtherLayer) {
    struct Case {
        float mass, height;
        bool breaks;  // the impulse exceeds 70, the walls' default break threshold
    };
    for (const Case& c : {Case{10, 5, true}, Case{1, 0.5f, false}, Case{40, 1, true}}) {
        SCOPED_TRACE(c.mass);
        // Adding 0.5, half the crate's height, makes c.height the distance its bottom falls.
        BoxCollider& crate = Box("crate", Vector3(0, c.height + 0.5f, 0));
        Rigidbody& body = Body(crate, c.mass);
        auto& log = crate.Owner().AddComponent<CollisionLog>();
        // The ground outlives the cases, so its log still holds the previous crate's enter; the
        // crate's own log is new each time.
        groundLog->entered.clear();
        Steps(150);
        // An assert, because the next line reads entered[0].
        ASSERT_EQ(log.entered.size(), 1u) << "resting on the ground is one contact, reported once";
        const Collision& hit = log.entered[0];
        EXPECT_EQ(hit.collider.Get(), ground);
        EXPECT_EQ(hit.collider->Owner().Layer(), GROUND_LAYER);
        // The ground has no Rigidbody, so the crate's report carries a null one, while the
        // collider and its object are still filled in.
        EXPECT_EQ(hit.rigidbody.Get(), nullptr);
        EXPECT_EQ(hit.GameObject(), &ground->Owner());
        ASSERT_GT(hit.ContactCount(), 0);
        // thisCollider is the receiver's own collider and otherCollider the one it met; in the
        // ground's log the two change places.
        EXPECT_EQ(hit.GetContact(0).thisCollider.Get(), &crate);
        EXPECT_EQ(hit.GetContact(0).otherCollider.Get(), ground);
        EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f) << "from the ground towards the crate";
        EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.05f);
        float speed = std::sqrt(2 * 9.81f * c.height);
        // The velocity is the other side's minus the receiver's: 0 - (-speed) is positive for the
        // crate.
        EXPECT_NEAR(hit.relativeVelocity.y, speed, 0.2f * speed)
            << "the ground rises towards the crate";
        EXPECT_GT(hit.impulse.y, 0) << "the ground pushes the crate up";
        // The 35% tolerance below would let 99 drop to about 64, so the threshold of 70 needs its
        // own check.
        EXPECT_EQ(glm::length(hit.impulse) > 70, c.breaks) << glm::length(hit.impulse);
        EXPECT_NEAR(glm::length(hit.impulse), c.mass * speed, 0.35f * c.mass * speed);

        ASSERT_EQ(groundLog->entered.size(), 1u);
        // The same hit as the ground sees it: the normal and the impulse change sign, and the
        // rigidbody is now the crate's.
        const Collision& seen = groundLog->entered[0];
        EXPECT_EQ(seen.collider.Get(), &crate);
        EXPECT_EQ(seen.rigidbody.Get(), &body);
        EXPECT_NEAR(seen.GetContact(0).normal.y, -1, 1e-3f);
        EXPECT_NEAR(seen.impulse.y, -hit.impulse.y, 1e-3f);
        // The next crate falls through the same column, so this one has to be gone before it is
        // made.
        world.DestroyImmediate(crate.Owner());
    }
}

// The pieces are 1 wide and centred at x = -1 and x = 1, which leaves a gap of 1 between them. The
// ball comes down at x = 1, on the middle of the right piece, so the left one is not touched.
TEST_F(Contacts, CompoundPieceAndItsBodyBothHearOfTheHit) {
    SceneObject& wall = Make("wall");
    wall.GetTransform().SetPosition(Vector3(0, 3, 0));
    Rigidbody& body = wall.AddComponent<Rigidbody>();
    // Kinematic, so the wall hangs at y = 3 instead of falling with its pieces.
    body.SetIsKinematic(true);
    BoxCollider& left = Box("left", Vector3(-1, 0, 0), Vector3(1), &wall.GetTransform());
    BoxCollider& right = Box("right", Vector3(1, 0, 0), Vector3(1), &wall.GetTransform());
    // This object has a body but no collider of its own, so whatever it logs was passed on from a
    // piece.
    auto& wallLog = wall.AddComponent<CollisionLog>();
    auto& rightLog = right.Owner().AddComponent<CollisionLog>();
    auto& leftLog = left.Owner().AddComponent<CollisionLog>();

    SphereCollider& ball = Make("ball").AddComponent<SphereCollider>();
    ball.GetTransform().SetPosition(Vector3(1, 6, 0));
    Body(ball, 2);
    Steps(100);
    ASSERT_EQ(wallLog.entered.size(), 1u);
    ASSERT_EQ(rightLog.entered.size(), 1u);
    EXPECT_TRUE(leftLog.entered.empty()) << "only the struck piece's object";
    const Collision& c = wallLog.entered[0];
    EXPECT_EQ(c.collider.Get(), &ball);
    // The body's report still names the piece that was struck, which is how a listener on the body
    // can tell its pieces apart.
    EXPECT_EQ(c.GetContact(0).thisCollider.Get(), &right);
    EXPECT_EQ(c.GetContact(0).otherCollider.Get(), &ball);
}

namespace {

// A kinematic wall of two pieces side by side, each 4 wide, meeting at x = 0,
// with its top at y = 3.5, each piece on a layer of its own.
class CompoundWall : public Contacts {
protected:
    // Separate layers let a test read from the collider's owner which piece a crate met.
    static constexpr int LEFT_LAYER = 3, RIGHT_LAYER = 4;
    Rigidbody* wall = nullptr;
    BoxCollider* left = nullptr;
    BoxCollider* right = nullptr;
    CollisionLog* wallLog = nullptr;
    CollisionLog* leftLog = nullptr;
    CollisionLog* rightLog = nullptr;
    void SetUp() override {
        // The override hides the base version, so it has to be called for the ground and its log
        // to exist.
        Contacts::SetUp();
        SceneObject& o = Make("wall");
        o.GetTransform().SetPosition(Vector3(0, 3, 0));
        wall = &o.AddComponent<Rigidbody>();
        wall->SetIsKinematic(true);
        // Positions are local to the wall: centred at -2 and 4 wide, this piece spans x = -4 to 0,
        // and its twin 0 to 4.
        left = &Box("left", Vector3(-2, 0, 0), Vector3(4, 1, 4), &o.GetTransform(), LEFT_LAYER);
        right = &Box("right", Vector3(2, 0, 0), Vector3(4, 1, 4), &o.GetTransform(), RIGHT_LAYER);
        wallLog = &o.AddComponent<CollisionLog>();
        leftLog = &left->Owner().AddComponent<CollisionLog>();
        rightLog = &right->Owner().AddComponent<CollisionLog>();
    }
    // Every contact of the collision is of the two colliders it is about.
    static void ExpectOnlyPair(const Collision& c, const Collider* self, const Collider* other) {
        EXPECT_EQ(c.collider.Get(), other);
        // Without this an empty contact list would pass the loop unchecked. A failed assert leaves
        // this helper, not the test that called it.
        ASSERT_GT(c.ContactCount(), 0);
        for (const ContactPoint& p : c.contacts) {
            EXPECT_EQ(p.thisCollider.Get(), self);
            EXPECT_EQ(p.otherCollider.Get(), other);
        }
    }
};

}  // namespace

// The crate first lands on the left piece alone and is then pushed into the side of the right one.
// The second touch involves the same two bodies as the first, so an enter tracked per body pair
// would be lost; the test asks for one per collider pair.
TEST_F(CompoundWall, APieceTouchedAfterItsNeighbourRaisesItsOwnEnter) {
    // The right piece rises 2 above the left one: a step to slide into.
    right->SetSize(Vector3(4, 5, 4));
    // At x = -1.2 the crate spans -1.7 to -0.7, clear of the step at x = 0. It starts 0.1 above
    // the left piece, so the landing is a real enter.
    BoxCollider& crate = Box("crate", Vector3(-1.2f, 3.5f + 0.5f + 0.1f, 0));
    Rigidbody& body = Body(crate);
    auto& crateLog = crate.Owner().AddComponent<CollisionLog>();
    Steps(20);
    ASSERT_EQ(leftLog->entered.size(), 1u) << "landed on the left piece";
    // Shows that the enter found later comes from the slide and not from the landing.
    EXPECT_TRUE(rightLog->entered.empty());
    // Slide along the left piece into the right one's side, resting on the left all along.
    body.SetVelocity(Vector3(3, 0, 0));
    Steps(50);
    // The crate is half a unit from centre to side, so touching the step at x = 0 puts its centre
    // at -0.5.
    ASSERT_NEAR(body.Position().x, -0.5f, 0.05f) << "against the step";
    // The crate kept resting here while it slid, so the contact went on and no second enter is
    // due.
    EXPECT_EQ(leftLog->entered.size(), 1u);
    ASSERT_EQ(rightLog->entered.size(), 1u) << "the right piece started touching the crate";
    ExpectOnlyPair(rightLog->entered[0], right, &crate);
    EXPECT_EQ(rightLog->entered[0].rigidbody.Get(), &body);
    EXPECT_NEAR(rightLog->entered[0].GetContact(0).normal.x, 1, 1e-3f) << "from the crate";

    // The body's log keeps the order of the touches, left and then right, and each entry holds the
    // contacts of its own pair.
    ASSERT_EQ(wallLog->entered.size(), 2u) << "the wall's body hears of each piece";
    ExpectOnlyPair(wallLog->entered[0], left, &crate);
    ExpectOnlyPair(wallLog->entered[1], right, &crate);
    ASSERT_EQ(crateLog.entered.size(), 2u);
    ExpectOnlyPair(crateLog.entered[0], &crate, left);
    ExpectOnlyPair(crateLog.entered[1], &crate, right);
    EXPECT_EQ(crateLog.entered[1].collider->Owner().Layer(), RIGHT_LAYER);
    EXPECT_EQ(crateLog.entered[1].rigidbody.Get(), wall);
    EXPECT_LT(crateLog.entered[1].impulse.x, 0) << "the step pushes the crate back";
}

// The crate is 2 wide and centred on the seam at x = 0, so 1 unit of it lands on each piece. Both
// pairs start touching in the same fall, and each must get its own report.
TEST_F(CompoundWall, ACrateLandingAcrossTwoPiecesRaisesOneEnterForEach) {
    const float mass = 4, fall = 2;
    // Wall top 3.5 plus half the crate's height plus the fall, so the bottom drops exactly 2.
    BoxCollider& crate = Box("crate", Vector3(0, 3.5f + 0.5f + fall, 0), Vector3(2, 1, 2));
    Body(crate, mass);
    auto& crateLog = crate.Owner().AddComponent<CollisionLog>();
    Steps(60);
    ASSERT_EQ(leftLog->entered.size(), 1u);
    ASSERT_EQ(rightLog->entered.size(), 1u);
    ExpectOnlyPair(leftLog->entered[0], left, &crate);
    ExpectOnlyPair(rightLog->entered[0], right, &crate);
    ASSERT_EQ(wallLog->entered.size(), 2u);
    ASSERT_EQ(crateLog.entered.size(), 2u);
    // Each enter carries its own pair's impulse; together they stop the crate.
    Vector3 total(0);
    for (const Collision& c : crateLog.entered) {
        EXPECT_GT(c.impulse.y, 0);
        // Each share has to stay under the whole momentum, 4 * 6.26 = 25; a report that gave the
        // full impulse to both pairs could fail here and in the sum.
        EXPECT_LT(c.impulse.y, mass * std::sqrt(2 * 9.81f * fall));
        total += c.impulse;
    }
    float momentum = mass * std::sqrt(2 * 9.81f * fall);
    // Allows the sum to lie between about 16 and 34.
    EXPECT_NEAR(total.y, momentum, 0.35f * momentum);
}

// Runs a crate through a fixed trigger and then with a trigger attached to it. In both cases the
// crate must come to rest on its solid box, and the single enter must be the one between that box
// and the ground.
TEST_F(Contacts, TriggersAreNotSolidAndReportNothing) {
    struct Case {
        const char* name;
        bool pieceOfTheBody;  // a trigger child of the falling body, else a static sensor
    };
    for (const Case& c : {Case{"static sensor", false}, Case{"trigger piece", true}}) {
        SCOPED_TRACE(c.name);
        BoxCollider& crate = Box("crate", Vector3(0, 3, 0));
        Rigidbody& body = Body(crate);
        // The attached trigger reaches 2.5 below the crate's centre, so it would hold the crate at
        // y = 2.5 if it were solid. The fixed one fills y = 0 to 3 and would hold it at 3.5.
        BoxCollider& sensor =
            c.pieceOfTheBody ? Box("reach", Vector3(0, -1, 0), Vector3(3), &crate.GetTransform())
                             : Box("sensor", Vector3(0, 1.5f, 0), Vector3(3));
        sensor.SetIsTrigger(true);
        auto& crateLog = crate.Owner().AddComponent<CollisionLog>();
        auto& sensorLog = sensor.Owner().AddComponent<CollisionLog>();
        groundLog->entered.clear();
        Steps(100);
        EXPECT_NEAR(body.Position().y, 0.5f, 0.05f) << "only the solid box holds it up";
        ASSERT_EQ(crateLog.entered.size(), 1u);
        EXPECT_EQ(crateLog.entered[0].collider.Get(), ground);
        EXPECT_TRUE(sensorLog.entered.empty());
        ASSERT_EQ(groundLog->entered.size(), 1u);
        // With the attached trigger, two of the body's shapes reach the ground, and the solid one
        // must be the one named.
        EXPECT_EQ(groundLog->entered[0].GetContact(0).otherCollider.Get(), &crate);
        // The attached trigger is a child of the crate and is destroyed with it; the fixed one
        // would stay behind.
        if (!c.pieceOfTheBody)
            world.DestroyImmediate(sensor.Owner());
        world.DestroyImmediate(crate.Owner());
    }
}

// Checks the ignored pair at three levels: a whole body, one piece of a compound, and a layer
// changed while already in contact.
TEST_F(Contacts, LayerMatrixLetsIgnoredLayersPassThrough) {
    Physics::IgnoreLayerCollision(4, GROUND_LAYER);
    // Asked with the layers swapped, since an ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(GROUND_LAYER, 4));
    Rigidbody& ghost = Body(Box("ghost", Vector3(-3, 1, 0), Vector3(1), nullptr, 4));
    Rigidbody& solid = Body(Box("solid", Vector3(3, 1, 0), Vector3(1), nullptr, 5));
    // A compound with a child on each layer: the ignored one passes, the other holds the body up.
    SceneObject& pair = Make("pair");
    pair.GetTransform().SetPosition(Vector3(10, 1, 0));
    Rigidbody& mixed = pair.AddComponent<Rigidbody>();
    // Its bottom starts at y = 0.1, below the 0.5 of the other piece, so it would meet the ground
    // first if the pair were not ignored.
    Box("passes", Vector3(-1, -0.4f, 0), Vector3(1), &pair.GetTransform(), 4);
    Box("holds", Vector3(1, 0, 0), Vector3(1), &pair.GetTransform(), 5);
    Steps(60);
    EXPECT_LT(ghost.GetTransform().Position().y, -2);
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.05f);
    // Held up on one side, the body may tip, so the bound is loose; 60 steps of free fall would
    // take it about 7 down.
    EXPECT_GT(mixed.GetTransform().Position().y, -1);
    EXPECT_TRUE(groundLog->entered.size() >= 2u);
    for (auto& c : groundLog->entered) EXPECT_NE(c.collider->Owner().Layer(), 4);
    // Moving onto an ignored layer while resting lets go at once, for a whole body and a piece.
    solid.Owner().SetLayer(4);
    pair.GetTransform().Find("holds")->Owner().SetLayer(4);
    Steps(30);
    // 30 steps are 0.6 s, enough to fall about 1.8 from rest.
    EXPECT_LT(solid.GetTransform().Position().y, -0.5f);
    EXPECT_LT(mixed.GetTransform().Position().y, -0.5f);
}

// The ground's callback destroys the crate that has just hit it, first at once and then deferred.
// Afterwards the crate must be gone from the world, from the body count and from ray queries. The
// last part destroys the ground under a sleeping crate.
TEST_F(Contacts, DestroyingABodyMidContactLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case& c :
         {Case{"in the enter callback", true}, Case{"at the end of the frame", false}}) {
        SCOPED_TRACE(c.name);
        BoxCollider& crate = Box("crate", Vector3(0, 1.5f, 0));
        Body(crate, 5);
        // The crate reference cannot be used once the object is destroyed; this Ref tests false
        // then, which is what is checked after the steps.
        Ref<SceneObject> crateObject(&crate.Owner());
        groundLog->onEnter = [&](const Collision& hit) {
            SceneObject* o = hit.GameObject();
            if (c.immediate)
                world.DestroyImmediate(*o);
            else
                world.Destroy(*o);
        };
        auto& crateLog = crate.Owner().AddComponent<CollisionLog>();
        // If the crate gets its own callback, the ground's collider must still be reachable
        // through it.
        crateLog.onEnter = [&](const Collision& hit) { EXPECT_TRUE(hit.collider); };
        Steps(60);
        EXPECT_FALSE(crateObject);
        EXPECT_EQ(physics.BodyCount(), 0);
        RaycastHit hit;
        // A shape left behind by the crate would lie in the ray's path and be hit before the
        // ground.
        ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
        EXPECT_EQ(hit.collider, ground);
        // The lambda captured c by reference, so it must not outlive this pass; the crate made
        // after the loop also lands on this ground and must not be destroyed.
        groundLog->onEnter = nullptr;
    }

    // Pull the floor from under a resting crate: it falls and nothing dangles.
    Rigidbody& crate = Body(Box("crate", Vector3(0, 0.5f, 0)));
    Steps(200);
    // The crate has to be asleep here, or the fall below would not show that losing its support
    // wakes it.
    ASSERT_TRUE(crate.IsSleeping());
    world.Destroy(ground->Owner());
    Steps(30);
    EXPECT_LT(crate.GetTransform().Position().y, -0.5f);
    EXPECT_EQ(physics.StaticCount(), 0);
}

// A crate rests on a kinematic shelf that then jumps 20 aside. The crate must wake and fall,
// whichever way the shelf is moved and whether the crate was asleep or just about to be.
TEST_F(Contacts, ALoadOnAStillKinematicBodySleepsUntilTheBodyMoves) {
    struct Move {
        const char* how;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*move)(Rigidbody&, const Vector3&);
    };
    const Move moves[] = {
        {"by its transform", [](Rigidbody& rb, const Vector3& to) { rb.GetTransform().SetPosition(to); }},
        {"by MovePosition", [](Rigidbody& rb, const Vector3& to) { rb.MovePosition(to); }},
    };
    // Two seconds for the shelf to come to rest, two more for the crate: at 200 steps
    // the crate is due to fall asleep in the step the shelf leaves, at 250 it sleeps.
    for (const Move& m : moves)
        for (int settle : {200, 250}) {
            SCOPED_TRACE(std::string(m.how) + ", " + std::to_string(settle) + " steps");
            BoxCollider& shelf = Box("shelf", Vector3(0, 2, 0), Vector3(4, 1, 4));
            Rigidbody& support = Body(shelf);
            support.SetIsKinematic(true);
            Rigidbody& crate = Body(Box("crate", Vector3(0, 3, 0)));
            Steps(settle);
            // At 200 steps the crate is on the very edge of falling asleep, so its state is
            // checked just for the longer wait.
            if (settle == 250) {
                EXPECT_TRUE(crate.IsSleeping()) << "a still castle lets what rests on it sleep";
            }
            EXPECT_FALSE(support.IsSleeping()) << "a kinematic body is moved, never put to sleep";
            EXPECT_NEAR(crate.GetTransform().Position().y, 3, 0.05f);

            // The shelf jumps away in one step: the crate must not stay floating.
            m.move(support, Vector3(20, 2, 0));
            // The fall of 2.5 to the ground takes about 36 steps, so after 40 the crate has barely
            // landed and had no time to fall asleep again.
            Steps(40);
            EXPECT_FALSE(crate.IsSleeping());
            EXPECT_LT(crate.GetTransform().Position().y, 2);
            world.Destroy(shelf.Owner());
            world.Destroy(crate.Owner());
            // Destroy is deferred; a step carries it out before the next case builds at the same
            // place.
            Steps(1);
        }
}

// Covers friction with two crates on a tilted slab and bounciness with a ball on the ground, each
// time by changing the materials of the pair.
TEST_F(Contacts, MaterialsOfBothCollidersDecideSlidingAndBouncing) {
    auto& ice = world.AddAsset<PhysicsMaterial>("Ice", 0.0f, 0.0f);
    auto& rubber = world.AddAsset<PhysicsMaterial>("Rubber", 1.0f, 1.0f);
    // A 20 degree icy ramp: ice on ice averages to 0 and slides, rubber on ice to 0.5 > tan 20.
    BoxCollider& ramp = Box("ramp", Vector3(0, 5, 10), Vector3(6, 1, 20));
    ramp.GetTransform().SetRotation(math::Euler(20, 0, 0));
    ramp.SetSharedMaterial(&ice);
    std::vector<Rigidbody*> crates;
    for (PhysicsMaterial* m : {&ice, &rubber}) {
        // In the ramp's local space, 1.0 up is half the slab plus half the crate, so the crate
        // starts flush with the surface. The offsets of 1.5 to either side keep the two crates out
        // of each other's way.
        BoxCollider& c =
            Box(m->Name(),
                ramp.GetTransform().TransformPoint(Vector3(m == &ice ? -1.5f : 1.5f, 1.0f, 0)));
        c.GetTransform().SetRotation(ramp.GetTransform().Rotation());
        c.SetSharedMaterial(m);
        crates.push_back(&Body(c));
    }
    Vector3 start0 = crates[0]->Position(), start1 = crates[1]->Position();
    // One second without friction covers about 0.5 * 9.81 * sin 20 = 1.7 along the slope, well
    // past the 1.0 asked for.
    Steps(50);
    EXPECT_GT(glm::length(crates[0]->Position() - start0), 1.0f) << "ice slides";
    EXPECT_LT(glm::length(crates[1]->Position() - start1), 0.05f) << "rubber holds";

    // Rubber on a rubber floor bounces back up; the default floor does not bounce.
    ground->SetSharedMaterial(&rubber);
    SphereCollider& ball = Make("ball").AddComponent<SphereCollider>();
    ball.GetTransform().SetPosition(Vector3(10, 3, -10));
    ball.SetSharedMaterial(&rubber);
    Rigidbody& rb = Body(ball);
    float peak = 0;
    for (int i = 0; i < 80; ++i) {
        Steps(1);
        // The first fall takes about 36 steps; skipping the early ones keeps the starting height
        // of 3 out of the peak.
        if (i > 40)
            peak = std::max(peak, rb.Position().y);
    }
    EXPECT_GT(peak, 2.0f);
}

// The cases rank the modes Average, Minimum, Multiply, Maximum, from weakest to strongest. For
// Average with Multiply the product wins: 0.2 * 0.8 = 0.16.
TEST(MaterialCombine, TheStrongerModeOfTheTwoDecides) {
    using C = PhysicsMaterialCombine;
    struct Case {
        C a, b;
        float expected;  // for the values 0.2 and 0.8
    };
    const Case cases[] = {
        {C::Average, C::Average, 0.5f},   {C::Minimum, C::Average, 0.2f},
        {C::Average, C::Multiply, 0.16f}, {C::Maximum, C::Minimum, 0.8f},
        {C::Multiply, C::Maximum, 0.8f},  {C::Minimum, C::Multiply, 0.16f},
    };
    for (const Case& c : cases) {
        // Two digits, one per mode, name the failing pair.
        SCOPED_TRACE(int(c.a) * 10 + int(c.b));
        EXPECT_FLOAT_EQ(CombineMaterialValues(0.2f, c.a, 0.8f, c.b), c.expected);
        // Value and mode move together when the sides are swapped, so each value keeps its own
        // mode.
        EXPECT_FLOAT_EQ(CombineMaterialValues(0.8f, c.b, 0.2f, c.a), c.expected) << "symmetric";
    }
}

// Height goes with the square of speed, so half the speed returns a quarter of the drop: about
// 0.75 out of 3. The two ranges do not overlap, which keeps the modes apart.
TEST_F(Contacts, BounceCombineMaximumBouncesOffADeadFloor) {
    // Averaged with the default floor (0) a ball of bounciness 1 keeps half its speed;
    // with Maximum it keeps all of it, so it climbs back almost to where it fell from.
    struct Case {
        PhysicsMaterialCombine mode;
        float minPeak, maxPeak;
    };
    const Case cases[] = {{PhysicsMaterialCombine::Average, 0.6f, 1.6f},
                          {PhysicsMaterialCombine::Maximum, 2.5f, 3.6f}};
    float x = -10;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto& ball = world.AddAsset<PhysicsMaterial>("Ball", 0.6f, 1.0f,
                                                     PhysicsMaterialCombine::Average, c.mode);
        SphereCollider& sphere = Make("ball").AddComponent<SphereCollider>();
        // x moves on by 5 for each case, because the earlier ball is left in the world and may
        // still be bouncing.
        sphere.GetTransform().SetPosition(Vector3(x += 5, 3.5f, -10));
        sphere.SetSharedMaterial(&ball);
        Rigidbody& rb = Body(sphere);
        float peak = 0;
        bool landed = false;
        for (int i = 0; i < 120; ++i) {
            Steps(1);
            // Upward speed first appears at the bounce. Counting from there keeps the drop height
            // of 3.5 from passing for a peak.
            landed = landed || rb.Velocity().y > 0;
            if (landed)
                peak = std::max(peak, rb.Position().y);
        }
        EXPECT_GT(peak, c.minPeak);
        EXPECT_LT(peak, c.maxPeak);
    }
}
