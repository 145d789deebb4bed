/*
 * Checks that overlap queries return the same colliders in the same order whether they go through
 * the broadphase or through an index of actors by layer. A limit set on the physics implementation
 * selects the route, and BothWays asks each query along both and compares. The parameterised test
 * builds a scene, queries it so that the index exists, changes the scene and queries again, which
 * shows up an index that missed the change. Two further tests cover a buffer too small for the
 * result and a large generated scene.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "SparseField.h"
#include "engine/physics/PhysicsImpl.h"

using namespace engine;

namespace {

// The queries look for this layer; the other one is added to the mask by a single query, so
// colliders there must turn up in that query and in no other.
constexpr int MASKED_LAYER = 6;
constexpr int ASIDE_LAYER = 3;
// Layer masks hold one bit per layer: layer 6 gives 64, and together with layer 3 the mask is 72.
constexpr int MASKED_LAYERS = 1 << MASKED_LAYER;
// The two ends of the range: the tests take 0 as the broadphase route and the largest size_t as
// the indexed one, however many actors a layer holds.
constexpr size_t BROADPHASE = 0;  // limits for SetSparseLayerActors
constexpr size_t INDEXED = SIZE_MAX;

struct IndexedQuery {
    const char* name;
    // Selects the call made in Through; for a sphere the rotation and the other two half extents
    // are not read.
    bool sphere;
    Vector3 centre;
    Vector3 half;  // a box's half extents; a sphere's radius in x
    Quaternion rotation;
    int mask;
};

// The queries every scene is asked, the first one the scene's expectation is for:
// a box, a sphere, a turned box, a mask of two layers.
const IndexedQuery INDEXED_QUERIES[] = {
    {"box", false, Vector3(0), Vector3(5), math::Identity(), MASKED_LAYERS},
    {"sphere", true, Vector3(0.5f, 0, 0), Vector3(4.5f), math::Identity(), MASKED_LAYERS},
    {"turned box", false, Vector3(1, 0, 0), Vector3(4, 2, 3), math::Euler(0, 30, 20),
     MASKED_LAYERS},
    {"two layers", false, Vector3(0), Vector3(5), math::Identity(),
     MASKED_LAYERS | 1 << ASIDE_LAYER},
};

// Scenes are built through the public helpers so that a table of scenes can use them.
class LayerIndexFixture : public testing_support::PhysicsFixture {
public:
    // Makes a unit cube and records it under its name. With a parent, the position is local to it,
    // and the parent must have been made through these helpers first, since it is looked up by
    // name.
    BoxCollider& Brick(const std::string& name, const Vector3& at, int layer,
                       const std::string& parent = "") {
        BoxCollider& b = Box(name, at, Vector3(1),
                             parent.empty() ? nullptr : &Get(parent).GetTransform(), layer);
        objects_[name] = &b.Owner();
        return b;
    }
    // Makes an empty object on a layer; scenes use it for parents and for colliders other than
    // boxes.
    SceneObject& Object(const std::string& name, const Vector3& at = Vector3(0), int layer = 0) {
        SceneObject& o = Make(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(at);
        objects_[name] = &o;
        return o;
    }
    Rigidbody& FloatingBody(const std::string& name, const Vector3& at, int layer = 0) {
        auto& rb = Object(name, at, layer).AddComponent<Rigidbody>();
        // Without gravity the body stays where the scene placed it, even if steps are run.
        rb.SetUseGravity(false);
        return rb;
    }
    // at() throws for an unknown name, so a typing error in a scene fails the test instead of
    // adding a null entry.
    SceneObject& Get(const std::string& name) { return *objects_.at(name); }
    // The object is looked up before its entry is erased, and the entry goes too so that no later
    // Get returns a dangling pointer.
    void DestroyNow(const std::string& name) {
        world.DestroyImmediate(Get(name));
        objects_.erase(name);
    }

protected:
    // Sets the limit and then runs the query. The limit stays in force afterwards, so each caller
    // has to set it again before relying on a route.
    std::vector<Collider*> Through(size_t limit, const IndexedQuery& q,
                                   QueryTriggerInteraction triggers) {
        physics.Impl().SetSparseLayerActors(limit);
        return q.sphere ? Physics::OverlapSphere(q.centre, q.half.x, q.mask, triggers)
                        : Physics::OverlapBox(q.centre, q.half, q.rotation, q.mask, triggers);
    }
    // Every query both ways; they must agree, order included. Returns what the first one found.
    std::vector<Collider*> BothWays(QueryTriggerInteraction triggers) {
        std::vector<Collider*> first;
        for (const IndexedQuery& q : INDEXED_QUERIES) {
            SCOPED_TRACE(q.name);
            std::vector<Collider*> broad = Through(BROADPHASE, q, triggers);
            // Comparing vectors checks order and duplicates as well as membership.
            EXPECT_EQ(Through(INDEXED, q, triggers), broad);
            // Compares addresses, which works because the loop binds q by reference; a copy would
            // never match and the result would stay empty.
            if (&q == &INDEXED_QUERIES[0])
                first = broad;
        }
        return first;
    }

private:
    // Pointers by name into the world, which holds the objects.
    std::map<std::string, SceneObject*> objects_;
};

const auto IGNORE_TRIGGERS = QueryTriggerInteraction::Ignore;
const auto COLLIDE_TRIGGERS = QueryTriggerInteraction::Collide;

// One row of the table. The steps take the fixture as an argument because the table is built
// before any fixture exists.
struct IndexedScene {
    const char* name;
    QueryTriggerInteraction triggers;
    std::function<void(LayerIndexFixture&)> build;
    // Runs once the index has been built over the scene; may be empty.
    std::function<void(LayerIndexFixture&)> change;
    // What the box query finds in the end, by object name.
    std::vector<std::string> expected;
};

const IndexedScene INDEXED_SCENES[] = {
    {"static colliders on the mask's layer and others",
     IGNORE_TRIGGERS,
     [](LayerIndexFixture& f) {
         f.Brick("inside", Vector3(0), MASKED_LAYER);
         f.Brick("other layer", Vector3(2, 0, 0), 0);
         f.Brick("far", Vector3(20, 0, 0), MASKED_LAYER);
         // Spans x = 4.9 to 5.9, so just 0.1 of it is inside the box that ends at x = 5.
         f.Brick("across the face", Vector3(5.4f, 0, 0), MASKED_LAYER);
         // Its bounds reach into the query box's corner; its sphere does not.
         auto& ball = f.Object("near the edge", Vector3(5.3f, 5.3f, 0), MASKED_LAYER)
                          .AddComponent<SphereCollider>();
         // The bounds begin at 4.95, inside the box, but the nearest edge is sqrt(0.3² + 0.3²) =
         // 0.42 from the centre, more than the radius. A query that stopped at bounds would report
         // it.
         ball.SetRadius(0.35f);
     },
     nullptr,
     {"inside", "across the face"}},
    {"a compound with children on two layers",
     IGNORE_TRIGGERS,
     [](LayerIndexFixture& f) {
         // The body has no collider and sits on another layer, so the children must be judged by
         // their own layers and not by the body's.
         f.FloatingBody("body", Vector3(0));
         f.Brick("unit child", Vector3(-1, 0, 0), MASKED_LAYER, "body");
         f.Brick("default child", Vector3(1, 0, 0), 0, "body");
         f.Brick("other child", Vector3(3, 0, 0), ASIDE_LAYER, "body");
         // Spans x = 4.3 to 5.3 and so crosses the box's face; a second match in one compound must
         // be reported separately.
         f.Brick("outer unit child", Vector3(4.8f, 0, 0), MASKED_LAYER, "body");
     },
     nullptr,
     {"unit child", "outer unit child"}},
    {"colliders moved onto and off the mask's layer",
     IGNORE_TRIGGERS,
     [](LayerIndexFixture& f) {
         f.Brick("joins", Vector3(0), 0);
         f.Brick("leaves", Vector3(2, 0, 0), MASKED_LAYER);
         f.FloatingBody("body", Vector3(0, 2, 0));
         f.Brick("child joins", Vector3(0), ASIDE_LAYER, "body");
         f.Brick("child stays", Vector3(1, 0, 0), 0, "body");
     },
     [](LayerIndexFixture& f) {
         // A stale index would miss the two that join and still return the one that leaves.
         f.Get("joins").SetLayer(MASKED_LAYER);
         f.Get("child joins").SetLayer(MASKED_LAYER);
         f.Get("leaves").SetLayer(0);
     },
     {"joins", "child joins"}},
    {"disabled colliders, static and in a compound",
     IGNORE_TRIGGERS,
     [](LayerIndexFixture& f) {
         f.Brick("kept", Vector3(0), MASKED_LAYER);
         f.Brick("disabled", Vector3(2, 0, 0), MASKED_LAYER);
         f.FloatingBody("body", Vector3(0, 2, 0));
         f.Brick("kept child", Vector3(0), MASKED_LAYER, "body");
         f.Brick("disabled child", Vector3(1, 0, 0), MASKED_LAYER, "body");
     },
     [](LayerIndexFixture& f) {
         // Covers a shape that stands alone and one that shares its body with an enabled
         // neighbour, which must still be found.
         f.Get("disabled").GetComponent<Collider>()->SetEnabled(false);
         f.Get("disabled child").GetComponent<Collider>()->SetEnabled(false);
     },
     {"kept", "kept child"}},
    {"a destroyed static collider",
     IGNORE_TRIGGERS,
     [](LayerIndexFixture& f) {
         f.Brick("kept", Vector3(0), MASKED_LAYER);
         f.Brick("destroyed", Vector3(2, 0, 0), MASKED_LAYER);
     },
     [](LayerIndexFixture& f) { f.DestroyNow("destroyed"); },
     {"kept"}},
    {"a collider destroyed out of a compound in place",
     IGNORE_TRIGGERS,
     [](LayerIndexFixture& f) {
         f.FloatingBody("body", Vector3(0));
         f.Brick("kept child", Vector3(0), MASKED_LAYER, "body");
         // Keeps the compound on a second layer, so that removing one child leaves entries under
         // both layers.
         f.Brick("aside child", Vector3(2, 0, 0), ASIDE_LAYER, "body");
         f.Brick("destroyed child", Vector3(1, 0, 0), MASKED_LAYER, "body");
     },
     [](LayerIndexFixture& f) { f.DestroyNow("destroyed child"); },
     {"kept child"}},
    {"triggers left out",
     IGNORE_TRIGGERS,
     [](LayerIndexFixture& f) {
         f.Brick("solid", Vector3(0), MASKED_LAYER);
         f.Brick("trigger", Vector3(2, 0, 0), MASKED_LAYER).SetIsTrigger(true);
     },
     nullptr,
     {"solid"}},
    {"triggers asked for",
     COLLIDE_TRIGGERS,
     [](LayerIndexFixture& f) {
         // The same scene as the one before; the difference in the result comes from the trigger
         // setting alone.
         f.Brick("solid", Vector3(0), MASKED_LAYER);
         f.Brick("trigger", Vector3(2, 0, 0), MASKED_LAYER).SetIsTrigger(true);
     },
     nullptr,
     {"solid", "trigger"}},
    {"a rigid body that became kinematic",
     IGNORE_TRIGGERS,
     [](LayerIndexFixture& f) {
         // The collider is on the body's own object here, not on a child. Turning the body
         // kinematic must not drop it from the result.
         f.FloatingBody("body", Vector3(1, 0, 0), MASKED_LAYER)
             .Owner()
             .AddComponent<CapsuleCollider>();
     },
     [](LayerIndexFixture& f) { f.Get("body").GetComponent<Rigidbody>()->SetIsKinematic(true); },
     {"body"}},
    {"static colliders regrouped under a new body",
     IGNORE_TRIGGERS,
     [](LayerIndexFixture& f) {
         // No Rigidbody yet, so both pieces start as static colliders. Adding one in the change
         // step makes them pieces of a body after the index has seen them as static.
         f.Object("wall");
         f.Brick("unit piece", Vector3(0), MASKED_LAYER, "wall");
         f.Brick("plain piece", Vector3(1, 0, 0), 0, "wall");
     },
     [](LayerIndexFixture& f) { f.Get("wall").AddComponent<Rigidbody>().SetIsKinematic(true); },
     {"unit piece"}},
};

// Joins the scene helpers with the parameter, so that each scene runs as a test with a fixture of
// its own.
class IndexedOverlaps : public LayerIndexFixture,
                        public testing::WithParamInterface<IndexedScene> {};

std::string IndexedSceneName(const testing::TestParamInfo<IndexedScene>& info) {
    std::string name;
    // Test names may hold letters, digits and underscores, so "triggers left out" becomes
    // "triggers_left_out". The cast is needed because isalnum is undefined for negative char
    // values.
    for (char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

}  // namespace

// The order matters: the first BothWays has to come before the change, or the index would first be
// built over the final scene and the update would go untested.
TEST_P(IndexedOverlaps, FindWhatTheBroadphaseFinds) {
    const IndexedScene& scene = GetParam();
    scene.build(*this);
    BothWays(scene.triggers);  // the index is built over the scene as it was
    // An empty function tests false; calling it would throw.
    if (scene.change)
        scene.change(*this);
    std::vector<std::string> names;
    for (Collider* c : BothWays(scene.triggers)) names.push_back(c->Owner().Name());
    std::vector<std::string> expected = scene.expected;
    // Sorted so that the expectation is about which objects are found; BothWays has already
    // compared the order of the two routes.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(Scenes, IndexedOverlaps, testing::ValuesIn(INDEXED_SCENES),
                         IndexedSceneName);

// The bricks are created from x = 4 down to x = 0, so creation order runs against position. A
// route that sorted by place or stopped at the first shapes it met could fill the buffer with
// others than b0, b1 and b2.
TEST_F(LayerIndexFixture, AFullBufferKeepsTheFirstCreatedEitherWay) {
    std::vector<Collider*> bricks;
    for (int i = 0; i < 5; ++i)
        bricks.push_back(
            &Brick("b" + std::to_string(i), Vector3(float(4 - i), 0, 0), MASKED_LAYER));
    for (size_t limit : {BROADPHASE, INDEXED}) {
        SCOPED_TRACE(limit);
        physics.Impl().SetSparseLayerActors(limit);
        std::array<Collider*, 3> buffer{};
        // The box spans x = -3 to 7 and holds all five bricks; the count returned is the number
        // written, capped by the buffer's 3.
        ASSERT_EQ(Physics::OverlapBoxNonAlloc(Vector3(2, 0, 0), Vector3(5), buffer,
                                              math::Identity(), MASKED_LAYERS),
                  3);
        EXPECT_EQ(std::vector<Collider*>(buffer.begin(), buffer.end()),
                  std::vector<Collider*>(bricks.begin(), bricks.begin() + 3));
        // With room for everything, all five must come back in creation order.
        EXPECT_EQ(Physics::OverlapSphere(Vector3(2, 0, 0), 5, MASKED_LAYERS), bricks);
    }
}

// Repeats the comparison on a large scene with many query positions, where the masked layer holds
// units and a sprinkling of bricks.
TEST_F(LayerIndexFixture, TheVolleySceneGivesTheSameSamplesEitherWay) {
    sparse_field::Scene field = sparse_field::Build(world);
    // A few bricks join the units' layer: the index must find them among the rest.
    for (int i = 0; i < sparse_field::BRICKS; i += 97)
        field.bricks[size_t(i)]->Owner().SetLayer(sparse_field::UNIT_LAYER);
    Steps(1);
    int units = 0, bricks = 0;
    for (int i = 0; i < sparse_field::OVERLAPS; ++i) {
        SCOPED_TRACE(i);
        Vector3 centre = sparse_field::OverlapCentre(i);
        physics.Impl().SetSparseLayerActors(BROADPHASE);
        auto broad = Physics::OverlapBox(centre, sparse_field::OVERLAP_HALF_EXTENTS,
                                         math::Identity(), sparse_field::UNIT_MASK);
        physics.Impl().SetSparseLayerActors(INDEXED);
        // An assert, so the test stops at the first sample that differs, and the trace gives its
        // index.
        ASSERT_EQ(Physics::OverlapBox(centre, sparse_field::OVERLAP_HALF_EXTENTS, math::Identity(),
                                      sparse_field::UNIT_MASK),
                  broad);
        // Units are told from bricks by their capsule collider; the cast gives null for the
        // others.
        for (Collider* c : broad) ++(dynamic_cast<CapsuleCollider*>(c) ? units : bricks);
    }
    // Two empty results would also agree, so both kinds must have been found somewhere.
    EXPECT_GT(units, 0);
    EXPECT_GT(bricks, 0);
}
