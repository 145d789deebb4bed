/*
 * Asks one table of overlap queries about one compound in several placements and checks that both
 * ways of walking it, chosen with SetWalkCompounds, find the same colliders in the same order.
 * Queries are written in the compound's frame, and Query places them in the world. Where the
 * placement has no scale, the names found are also compared with lists worked out by hand. Further
 * tests check contact on a face, and that OverlapBoxes agrees with asking box by box. Query leaves
 * the chosen way switched on, so it also holds for direct calls that come after it.
 */
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsImpl.h"

using namespace engine;

namespace {

constexpr int OTHER_LAYER = 5;
// Every layer bit except the one of the cube named aside.
constexpr int WITHOUT_OTHER = ~(1 << OTHER_LAYER);
// A box or sphere at z = 1 with half extent 0.5 ends at z = 0.5, right on the cubes' faces. Moved
// out by this much it ends at 0.501 and must find nothing.
constexpr float HAIR = 1e-3f;

const auto NO_TRIGGERS = QueryTriggerInteraction::Ignore;
const auto WITH_TRIGGERS = QueryTriggerInteraction::Collide;

// Where the compound stands; queries are given in its frame and placed with it.
struct Placement {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool rigid;  // no scale: what a query finds does not depend on the placement
};

const Placement PLACEMENTS[] = {
    {"at the origin", Vector3(0), math::Identity(), Vector3(1), true},
    {"moved and turned", Vector3(10, -3, 4), math::Euler(20, 35, -50), Vector3(1), true},
    {"scaled and turned", Vector3(0, 5, 0), math::Euler(0, 0, 15), Vector3(2, 1, 0.5f), false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Placement; failures then show the name instead of raw bytes.
void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.name;
}

// Without an expected list only the two ways are compared; an empty list means that nothing may be
// found. Names are compared in order, so a list must follow the order in which SetUp creates the
// pieces.
struct CompoundQuery {
    const char* name;
    bool sphere;
    Vector3 centre;   // in the compound's frame
    // Example for a sphere: centred at x = 3 with radius 0.6 it reaches from 2.4 to 3.6, into the
    // cube face at 2.5 and the ball's surface at 3.5.
    Vector3 half;     // a box's half extents; a sphere's radius in x
    Quaternion turn;  // the box's, in the compound's frame
    int mask;
    QueryTriggerInteraction triggers;
    // By object name, for queries whose answer no rounding can change.
    std::optional<std::vector<std::string>> expected;
};

using Names = std::vector<std::string>;

// The compound: a wall of unit cubes "b<column><row>" at x, y in {0, 1, 2}, a ball at
// (4, 1, 0), a capsule at (-2, 1, 0), a cube on another layer at (1, 3, 0) and a
// trigger cube at (1, -2, 0).
const CompoundQuery COMPOUND_QUERIES[] = {
    {"box into one face", false, Vector3(2.9f, 1, 0), Vector3(0.5f, 0.2f, 0.2f), math::Identity(),
     ALL_LAYERS, NO_TRIGGERS, Names{"b21"}},
    {"box on a face", false, Vector3(1, 1, 1), Vector3(0.5f), math::Identity(), ALL_LAYERS,
     NO_TRIGGERS, std::nullopt},
    {"box a hair off a face", false, Vector3(1, 1, 1 + HAIR), Vector3(0.5f), math::Identity(),
     ALL_LAYERS, NO_TRIGGERS, Names{}},
    {"box over a corner", false, Vector3(1.5f, 1.5f, 0.5f), Vector3(0.1f), math::Identity(),
     ALL_LAYERS, NO_TRIGGERS, Names{"b11", "b12", "b21", "b22"}},
    {"turned box across the wall", false, Vector3(1, 1, 0), Vector3(2, 0.1f, 0.1f),
     math::Euler(0, 0, 45), ALL_LAYERS, NO_TRIGGERS,
     Names{"b00", "b01", "b10", "b11", "b12", "b21", "b22"}},
    {"turned box between cubes", false, Vector3(1, 1, 0.9f), Vector3(0.3f, 0.3f, 0.3f),
     math::Euler(45, 0, 0), ALL_LAYERS, NO_TRIGGERS, Names{"b11"}},
    {"box around the whole compound", false, Vector3(1, 1, 0), Vector3(10), math::Identity(),
     ALL_LAYERS, NO_TRIGGERS,
     Names{"b00", "b01", "b02", "b10", "b11", "b12", "b20", "b21", "b22", "ball", "capsule",
           "aside"}},
    {"sphere into a face", true, Vector3(1, 1, 0.8f), Vector3(0.4f), math::Identity(), ALL_LAYERS,
     NO_TRIGGERS, Names{"b11"}},
    {"sphere on a face", true, Vector3(1, 1, 1), Vector3(0.5f), math::Identity(), ALL_LAYERS,
     NO_TRIGGERS, std::nullopt},
    {"sphere a hair off a face", true, Vector3(1, 1, 1 + HAIR), Vector3(0.5f), math::Identity(),
     ALL_LAYERS, NO_TRIGGERS, Names{}},
    {"sphere over four cubes", true, Vector3(0.5f, 0.5f, 0.6f), Vector3(0.3f), math::Identity(),
     ALL_LAYERS, NO_TRIGGERS, Names{"b00", "b01", "b10", "b11"}},
    {"sphere between the ball and a cube", true, Vector3(3, 1, 0), Vector3(0.6f), math::Identity(),
     ALL_LAYERS, NO_TRIGGERS, Names{"b21", "ball"}},
    {"box between the capsule and the wall", false, Vector3(-1, 1, 0), Vector3(0.2f),
     math::Identity(), ALL_LAYERS, NO_TRIGGERS, Names{}},
    {"box into the capsule", false, Vector3(-1.6f, 1, 0), Vector3(0.2f), math::Identity(),
     ALL_LAYERS, NO_TRIGGERS, Names{"capsule"}},
    {"box over the other layer, all layers", false, Vector3(1, 2.5f, 0), Vector3(0.4f),
     math::Identity(), ALL_LAYERS, NO_TRIGGERS, Names{"b12", "aside"}},
    {"box over the other layer, masked out", false, Vector3(1, 2.5f, 0), Vector3(0.4f),
     math::Identity(), WITHOUT_OTHER, NO_TRIGGERS, Names{"b12"}},
    {"box over the trigger, ignored", false, Vector3(1, -1, 0), Vector3(0.6f), math::Identity(),
     ALL_LAYERS, NO_TRIGGERS, Names{"b00", "b10", "b20"}},
    {"box over the trigger, asked", false, Vector3(1, -1, 0), Vector3(0.6f), math::Identity(),
     ALL_LAYERS, WITH_TRIGGERS, Names{"b00", "b10", "b20", "trigger"}},
    {"sphere around the compound with triggers", true, Vector3(1, 1, 0), Vector3(20),
     math::Identity(), WITHOUT_OTHER, WITH_TRIGGERS,
     Names{"b00", "b01", "b02", "b10", "b11", "b12", "b20", "b21", "b22", "ball", "capsule",
           "trigger"}},
};

class CompoundOverlapFixture : public testing_support::PhysicsFixture,
                               public testing::WithParamInterface<Placement> {
protected:
    Transform* root = nullptr;
    Placement placement = GetParam();

    // Builds the same pieces for each placement, by local position below the placed root, so the
    // table holds in the compound's frame wherever it stands.
    void SetUp() override {
        const Placement& p = placement;
        SceneObject& wall = Make("wall");
        wall.GetTransform().SetPosition(p.position);
        wall.GetTransform().SetRotation(p.rotation);
        wall.GetTransform().SetLocalScale(p.scale);
        auto& body = wall.AddComponent<Rigidbody>();
        // Kinematic, so the compound stays exactly where the placement puts it.
        body.SetIsKinematic(true);
        root = &wall.GetTransform();
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                Box("b" + std::to_string(x) + std::to_string(y), Vector3(x, y, 0), Vector3(1),
                    root);
        auto& ball = Make("ball", root).AddComponent<SphereCollider>();
        ball.GetTransform().SetLocalPosition(Vector3(4, 1, 0));
        ball.SetRadius(0.5f);
        auto& capsule = Make("capsule", root).AddComponent<CapsuleCollider>();
        capsule.GetTransform().SetLocalPosition(Vector3(-2, 1, 0));
        // The capsule spans x = -2.3 to -1.7, so a box from -1.2 to -0.8 fits between it and the
        // wall, while one from -1.8 on touches it.
        capsule.SetRadius(0.3f);
        capsule.SetHeight(2);
        Box("aside", Vector3(1, 3, 0), Vector3(1), root, OTHER_LAYER);
        // The trigger's top is at y = -1.5 and the wall's underside at -0.5, so the box from -1.6
        // to -0.4 reaches both, and the trigger interaction alone decides whether the trigger is
        // listed.
        Box("trigger", Vector3(1, -2, 0), Vector3(1), root).SetIsTrigger(true);
        // Outside the compound, so that the broadphase has more than one actor to find.
        Box("loose", p.position + p.rotation * Vector3(1, 1, 3), Vector3(1));
        // Lets a frame pass before the first query, once all the pieces are in place.
        Frames(1);
    }

    // Places a query with the compound: the centre goes through the root's full transform, while a
    // box's half extents are scaled by component and its turn is applied inside the placement's
    // rotation. A sphere's radius is not scaled, so under a scaled placement it covers a different
    // part of the compound than the table describes.
    std::vector<Collider*> Query(const CompoundQuery& q, bool walk) {
        physics.Impl().SetWalkCompounds(walk);
        const Vector3 centre = root->TransformPoint(q.centre);
        if (q.sphere)
            return Physics::OverlapSphere(centre, q.half.x, q.mask, q.triggers);
        return Physics::OverlapBox(centre, q.half * placement.scale, placement.rotation * q.turn,
                                   q.mask, q.triggers);
    }

    // Keeps the order found, and leaves out the loose box, which large queries also reach but
    // which is no part of the compound.
    static Names NamesOf(const std::vector<Collider*>& found) {
        Names names;
        for (const Collider* c : found)
            if (c->Owner().Name() != "loose")
                names.push_back(c->Owner().Name());
        return names;
    }
};

}  // namespace

TEST_P(CompoundOverlapFixture, WalkingTheTreeFindsWhatTheCompoundAlgorithmFinds) {
    for (const CompoundQuery& q : COMPOUND_QUERIES) {
        SCOPED_TRACE(q.name);
        const std::vector<Collider*> bullet = Query(q, false);
        // Compares collider addresses, the loose box included, so it also holds in the scaled
        // placement where no names are checked.
        EXPECT_EQ(Query(q, true), bullet);  // order included
        if (placement.rigid && q.expected) {
            EXPECT_EQ(NamesOf(bullet), *q.expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, CompoundOverlapFixture, testing::ValuesIn(PLACEMENTS),
                         [](const testing::TestParamInfo<Placement>& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "at the origin" becomes "attheorigin".
                             std::erase(name, ' ');
                             return name;
                         });

// Touching counts as an overlap, whichever way the compound is walked (turned, the
// faces only meet within rounding, so the table above compares the two ways alone).
TEST_P(CompoundOverlapFixture, ShapesOnAFaceTouchIt) {
    // Only the unrotated placement goes on from here.
    if (placement.rotation != math::Identity())
        GTEST_SKIP() << "the faces meet within rounding only";
    // Held as a string so that the search below compares text, not the addresses of two literals.
    for (const std::string name : {"box on a face", "sphere on a face"}) {
        SCOPED_TRACE(name);
        const CompoundQuery* q =
            std::find_if(std::begin(COMPOUND_QUERIES), std::end(COMPOUND_QUERIES),
                         [&](const CompoundQuery& c) { return c.name == name; });
        // Stops the test if a table entry is renamed, before the end pointer could be read as a
        // query.
        ASSERT_NE(q, std::end(COMPOUND_QUERIES));
        for (bool walk : {false, true}) {
            Names found = NamesOf(Query(*q, walk));
            // Only b11 is asked for: the shape meets its face squarely, while a box of this size
            // meets the neighbouring cubes at no more than an edge, so they are left open.
            EXPECT_NE(std::find(found.begin(), found.end(), "b11"), found.end());
        }
    }
}

// Asked together about a list of colliders, the boxes find what each finds alone with
// OverlapBox, kept to the listed colliders and in the same order; whatever the list
// holds (compound children, static colliders, triggers, other layers, repeats).
TEST_P(CompoundOverlapFixture, BoxesAskedTogetherFindWhatEachFindsAloneAmongTheListed) {
    // Collects 14 colliders: nine cubes, ball, capsule, aside, trigger and the loose one, which
    // belongs to no compound.
    std::vector<Collider*> everything =
        Physics::OverlapSphere(root->Position(), 100, ALL_LAYERS, WITH_TRIGGERS);
    ASSERT_GT(everything.size(), 10u);
    std::vector<Collider*> everyOther;
    for (size_t i = 0; i < everything.size(); i += 2) everyOther.push_back(everything[i]);
    // Holds each collider twice, first in reverse. Its first place is therefore in the reversed
    // half: the last collider found is at 0 and the first at 13.
    std::vector<Collider*> twiceReversed(everything.rbegin(), everything.rend());
    twiceReversed.insert(twiceReversed.end(), everything.begin(), everything.end());

    for (const std::vector<Collider*>* among : {&everything, &everyOther, &twiceReversed}) {
        for (int mask : {ALL_LAYERS, WITHOUT_OTHER}) {
            for (QueryTriggerInteraction triggers : {NO_TRIGGERS, WITH_TRIGGERS}) {
                std::vector<OverlapBoxQuery> boxes;
                std::vector<std::vector<Collider*>> alone;
                for (const CompoundQuery& q : COMPOUND_QUERIES) {
                    if (q.sphere)
                        continue;
                    // The table's own mask and trigger setting are replaced, because one call to
                    // OverlapBoxes takes a single pair for all its boxes.
                    CompoundQuery asked = q;
                    asked.mask = mask;
                    asked.triggers = triggers;
                    std::vector<Collider*> found = Query(asked, false);
                    // Filtering keeps the order of the single query, which is the order the joint
                    // answer must have, not that of the list.
                    std::erase_if(found, [&](Collider* c) {
                        return std::find(among->begin(), among->end(), c) == among->end();
                    });
                    alone.push_back(found);
                    // Placed just as Query places a box, and added in step with the answers, so
                    // index i means the same box in both.
                    boxes.push_back({root->TransformPoint(q.centre), q.half * placement.scale,
                                     placement.rotation * q.turn});
                }
                OverlapLists together = Physics::OverlapBoxes(boxes, *among, mask, triggers);
                ASSERT_EQ(together.Count(), boxes.size());
                for (size_t i = 0; i < boxes.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << "box " << i << ", " << among->size()
                                                    << " listed, mask " << mask);
                    EXPECT_EQ(std::vector<Collider*>(together[i].begin(), together[i].end()),
                              alone[i]);
                    // Each by its first place in the list.
                    ASSERT_EQ(together.Listed(i).size(), together[i].size());
                    for (size_t k = 0; k < together[i].size(); ++k) {
                        // For a collider listed twice the earlier index is expected, which the
                        // doubled list puts to the test.
                        auto first = std::find(among->begin(), among->end(), together[i][k]);
                        EXPECT_EQ(together.Listed(i)[k], size_t(first - among->begin()));
                    }
                }
            }
        }
    }
}
