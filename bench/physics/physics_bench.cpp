// Our physics layer beside raw Bullet doing the same work on the same scenes:
// in tests/engine/physics/BoxField.h, 500 crates falling onto 2,000 static tiles,
// 200 nearest-hit rays, 150 volley-sized box overlaps; in BattleField.h, units
// and crates on two kinematic castles of 500 pieces. Prints the median ratio
// layer / raw for each at the end. In SparseField.h, 150 volley boxes masked to
// 40 units among 2,000 bricks, found through the layer index and through the
// broadphase, and their ratio.

#include <benchmark/benchmark.h>

#include "bench/support/InterleavedRun.h"
#include "bench/support/MedianReporter.h"
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/BattleField.h"
#include "tests/engine/physics/BoxField.h"
#include "tests/engine/physics/SparseField.h"

using namespace engine;

namespace {

constexpr int STEPS = 100;   // two seconds: the fall, the landing and the settling
// 150 steps of 0.02 s are three simulated seconds, one more than the step benchmarks time.
constexpr int SETTLE = 150;  // steps before the queries run
constexpr float STEP = 0.02f;

// Bullet multiplies the two frictions; the layer averages the materials (0.6 each).
const float FRICTION = std::sqrt(0.6f);

btVector3 Bt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
// btQuaternion takes its scalar part last, so w goes at the end.
btQuaternion Bt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

// The same scene built with plain Bullet calls, configured as our layer configures its world.
struct RawField {
    // The world keeps pointers to the four objects above it, so they must be declared first:
    // members are built in this order and destroyed in reverse.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // btBoxShape takes half extents, hence the 0.5. One shape serves all the tiles, and another
    // all the crates.
    btBoxShape tileShape{Bt(box_field::TILE_SIZE * 0.5f)};
    btBoxShape crateShape{Bt(box_field::CRATE_SIZE * 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> tiles;
    std::vector<std::unique_ptr<btRigidBody>> crates;

    RawField() {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (int i = 0; i < box_field::TILES; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&tileShape);
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), Bt(box_field::TilePosition(i))));
            // Every object carries the square root, about 0.775, so the product for any touching
            // pair is 0.775 * 0.775, or 0.6, the same as the layer's average of 0.6 and 0.6.
            o->setFriction(FRICTION);
            o->setUserIndex(box_field::TILE_LAYER);
            // A pair is kept only if each side's mask accepts the other's group. The XOR clears
            // just the static bit from the full mask, so tiles are never paired with each other
            // but still meet the crates, which are in the default group.
            world.addCollisionObject(
                o.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            // The world already holds the raw pointer. Growing the vector moves only the
            // unique_ptr, not the object, so that pointer stays valid.
            tiles.push_back(std::move(o));
        }
        btVector3 inertia;
        // Mass and shape are the same for all crates, so the inertia is worked out once, ahead of
        // the loop.
        crateShape.calculateLocalInertia(box_field::CRATE_MASS, inertia);
        for (int i = 0; i < box_field::CRATES; ++i) {
            box_field::Pose pose = box_field::CratePose(i);
            // The null argument is the motion state. Without one, Bullet takes the starting pose
            // from m_startWorldTransform, which is why it is set below.
            btRigidBody::btRigidBodyConstructionInfo info(box_field::CRATE_MASS, nullptr,
                                                          &crateShape, inertia);
            info.m_startWorldTransform = btTransform(Bt(pose.rotation), Bt(pose.position));
            info.m_friction = FRICTION;
            // Bullet scales angular velocity by (1 - damping) to the power of the step time. With
            // this value, about 0.0488, that is exp(-0.05 * dt), or about 0.999 for a step of 0.02
            // s.
            info.m_angularDamping = 1 - std::exp(-0.05f);  // the layer's default angular drag
            auto b = std::make_unique<btRigidBody>(info);
            b->setUserIndex(box_field::CRATE_LAYER);
            world.addRigidBody(b.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
            crates.push_back(std::move(b));
        }
    }
    // The bodies, tiles and shapes are declared after the world and so die before it. Taking the
    // objects out first leaves the world no pointers to dead objects when its own destructor runs.
    ~RawField() {
        for (auto& b : crates) world.removeRigidBody(b.get());
        for (auto& o : tiles) world.removeCollisionObject(o.get());
    }
};

// The order of the members matters: the scene is built into the world, and the physics system is
// looked up after that.
struct LayerField {
    World world;
    box_field::Scene scene = box_field::Build(world);
    PhysicsWorld& physics = world.System<PhysicsWorld>();
};

void StepRaw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Stepping changes the scene, so each iteration needs a new one to time the same fall
        // again. Building and freeing it happen while the clock is paused.
        auto field = std::make_unique<RawField>();
        state.ResumeTiming();
        // Zero substeps makes Bullet take one step of exactly the time given. With its defaults it
        // would advance by 1/60 s and carry the rest of the 0.02 s over to the next call.
        for (int i = 0; i < STEPS; ++i) field->world.stepSimulation(STEP, 0);
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
    // One iteration counts as 100 items, so the reported rate is in simulation steps per second.
    state.SetItemsProcessed(state.iterations() * STEPS);
}

void StepLayer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<LayerField>();
        field->physics.SyncTransforms();  // builds the bodies, as the first frame would
        state.ResumeTiming();
        for (int i = 0; i < STEPS; ++i) field->physics.PhysicsStep(STEP);
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * STEPS);
}

// The field is built and settled on the first call, then shared by RaysRaw and OverlapsRaw,
// however often the library calls them. Both fetch it before their timed loop, so settling is not
// measured. It is never deleted, so no teardown runs at exit.
RawField& SettledRaw() {
    static RawField* field = [] {
        auto* f = new RawField();
        for (int i = 0; i < SETTLE; ++i) f->world.stepSimulation(STEP, 0);
        return f;
    }();
    return *field;
}

// The layer's counterpart of SettledRaw, settled for the same number of steps of the same length,
// so that the queries on both sides meet crates that have had equal time to come to rest.
LayerField& SettledLayer() {
    static LayerField* field = [] {
        auto* f = new LayerField();
        for (int i = 0; i < SETTLE; ++i) f->physics.PhysicsStep(STEP);
        return f;
    }();
    return *field;
}

void RaysRaw(benchmark::State& state) {
    RawField& f = SettledRaw();
    int hits = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter shows the hits of one set of rays and does not grow
        // with the iteration count. Comparing it between rays/raw and rays/layer shows whether
        // both sides hit equally often.
        hits = 0;
        for (int i = 0; i < box_field::RAYS; ++i) {
            Vector3 origin, direction;
            box_field::Ray(i, origin, direction);
            // Bullet wants two end points, while the layer takes an origin, a direction and a
            // length. Both cover the same stretch as long as the direction has unit length.
            btVector3 from = Bt(origin), to = Bt(origin + direction * box_field::RAY_LENGTH);
            // By default this callback is in the default group and accepts all groups, so it can
            // hit tiles as well as crates, matching ALL_LAYERS in RaysLayer.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            f.world.rayTest(from, to, cb);
            if (cb.hasHit()) {
                ++hits;
                benchmark::DoNotOptimize(cb.m_hitPointWorld);
            }
        }
    }
    state.counters["hits"] = hits;
}

void RaysLayer(benchmark::State& state) {
    LayerField& f = SettledLayer();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < box_field::RAYS; ++i) {
            Vector3 origin, direction;
            box_field::Ray(i, origin, direction);
            RaycastHit hit;
            if (f.physics.Raycast(origin, direction, &hit, box_field::RAY_LENGTH, ALL_LAYERS,
                                  QueryTriggerInteraction::Ignore)) {
                ++hits;
                benchmark::DoNotOptimize(hit.point);
            }
        }
    }
    state.counters["hits"] = hits;
}

// Collects each overlapping object once, as a raw Bullet user would (points of one pair come
// together).
struct RawOverlap final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    const btCollisionObject** out = nullptr;
    int capacity = 0;
    int count = 0;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points where the shapes are close but still apart, with a
        // positive distance. Only touching or overlapping pairs count.
        if (cp.getDistance() > 0)
            return 0;
        // The query box may come as either side of the pair, so the other object has to be picked
        // by comparing with it.
        const btCollisionObject* o =
            w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
        // Comparing with the last entry is enough because the points of a pair arrive together:
        // points on A, A, A, B, B give the two entries A and B.
        if (count > 0 && out[count - 1] == o)
            return 0;
        // Once the buffer is full, further objects are dropped, so count never passes capacity.
        if (count < capacity)
            out[count++] = o;
        return 0;
    }
};

void OverlapsRaw(benchmark::State& state) {
    RawField& f = SettledRaw();
    // Allocated once outside the timed loop, with the same room for 1000 results as in
    // OverlapsLayer.
    std::vector<const btCollisionObject*> buffer(1000);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int i = 0; i < box_field::OVERLAPS; ++i) {
            // The shape and the query object are made anew for each box, and that cost is part of
            // the raw time. The query is never added to the world; contactTest takes it as an
            // argument.
            btBoxShape box(Bt(box_field::OVERLAP_HALF_EXTENTS));
            btCollisionObject query;
            query.setCollisionShape(&box);
            query.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), Bt(box_field::OverlapCentre(i))));
            // A new callback starts with a count of zero, so each box overwrites the results of
            // the one before.
            RawOverlap cb;
            cb.query = &query;
            cb.out = buffer.data();
            cb.capacity = int(buffer.size());
            f.world.contactTest(&query, cb);
            found += cb.count;
        }
    }
    state.counters["found"] = found;
}

void OverlapsLayer(benchmark::State& state) {
    LayerField& f = SettledLayer();
    std::vector<Collider*> buffer(1000);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int i = 0; i < box_field::OVERLAPS; ++i)
            found += f.physics.OverlapBoxNonAlloc(
                box_field::OverlapCentre(i), box_field::OVERLAP_HALF_EXTENTS, buffer,
                math::Identity(), ALL_LAYERS, QueryTriggerInteraction::Ignore);
    }
    state.counters["found"] = found;
}

// The battle scene with plain Bullet calls: each castle one kinematic compound
// around its centre of mass, as the layer builds it.
struct RawBattle {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{Bt(battle_field::GROUND_SIZE * 0.5f)};
    btBoxShape crateShape{Bt(battle_field::CRATE_SIZE * 0.5f)};
    // Bullet's capsule height is the distance between the centres of its two end spheres, so both
    // radii are taken off. A unit 2 high with a radius of 0.5 would get 1.
    btCapsuleShape unitShape{battle_field::UNIT_RADIUS,
                             battle_field::UNIT_HEIGHT - 2 * battle_field::UNIT_RADIUS};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btBoxShape>> pieceShapes;
    std::vector<std::unique_ptr<btCompoundShape>> castleShapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawBattle() {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), Bt(battle_field::GROUND_POSITION)));
        ground.setFriction(FRICTION);
        world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // Pieces are shifted down by this offset and the body up by it, so they end up where they
        // belong. With a castle top of 10 the offset is 5: a piece at height 2 becomes a child at
        // -3, and -3 + 5 is 2 again.
        const btVector3 centre(0, battle_field::CASTLE_TOP * 0.5f, 0);
        for (int c = 0; c < battle_field::CASTLES; ++c) {
            // The first argument turns on a bounding-box tree over the children, so a contact need
            // not be tested against every piece. The second reserves room for them.
            auto shape = std::make_unique<btCompoundShape>(true, battle_field::PIECES);
            for (int p = 0; p < battle_field::PIECES; ++p) {
                // The compound stores only a raw pointer to each box, so pieceShapes has to own
                // them. The reference is used before the next emplace_back, which may move the
                // vector's elements.
                auto& box = pieceShapes.emplace_back(
                    std::make_unique<btBoxShape>(Bt(battle_field::PIECE_SIZE * 0.5f)));
                shape->addChildShape(btTransform(btQuaternion::getIdentity(),
                                                 Bt(battle_field::PiecePosition(p)) - centre),
                                     box.get());
            }
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(),
                                                     Bt(battle_field::CastlePosition(c)) + centre);
            info.m_friction = FRICTION;
            auto b = std::make_unique<btRigidBody>(info);
            // The kinematic flag is added to the flags the body already has. A mass of zero means
            // that contacts and gravity do not move the castle.
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Keeps Bullet from putting the castle to sleep, though it does not move here.
            b->setActivationState(DISABLE_DEACTIVATION);
            // Same filter as the ground: the castles are not paired with the ground or each other,
            // only with units and crates.
            world.addRigidBody(b.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            castleShapes.push_back(std::move(shape));
            bodies.push_back(std::move(b));
        }
        for (int u = 0; u < battle_field::UNITS; ++u)
            AddDynamic(unitShape, battle_field::UNIT_MASS,
                       btTransform(btQuaternion::getIdentity(), Bt(battle_field::UnitPosition(u))));
        for (int i = 0; i < battle_field::CRATES; ++i) {
            battle_field::Pose pose = battle_field::CratePose(i);
            AddDynamic(crateShape, battle_field::CRATE_MASS,
                       btTransform(Bt(pose.rotation), Bt(pose.position)));
        }
    }
    // Adds one moving body with the same friction, damping and filter as the crates of RawField.
    // The body refers to the shape without copying it, so the shape must live as long as the body;
    // both callers pass members of RawBattle.
    void AddDynamic(btCollisionShape& shape, float mass, const btTransform& pose) {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = FRICTION;
        info.m_angularDamping = 1 - std::exp(-0.05f);
        auto b = std::make_unique<btRigidBody>(info);
        world.addRigidBody(b.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        bodies.push_back(std::move(b));
    }
    // The ground and the bodies are destroyed before the world, so they must leave it here first.
    ~RawBattle() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
};

struct LayerBattle {
    World world;
    battle_field::Scene scene = battle_field::Build(world);
    PhysicsWorld& physics = world.System<PhysicsWorld>();
};

void BattleRaw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // As in StepRaw, each iteration steps a newly built battle, and only the stepping is
        // timed.
        auto battle = std::make_unique<RawBattle>();
        state.ResumeTiming();
        for (int i = 0; i < battle_field::STEPS; ++i)
            battle->world.stepSimulation(battle_field::STEP, 0);
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * battle_field::STEPS);
}

void BattleLayer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<LayerBattle>();
        battle->physics.SyncTransforms();  // builds the bodies, as the first frame would
        state.ResumeTiming();
        for (int i = 0; i < battle_field::STEPS; ++i)
            battle->physics.PhysicsStep(battle_field::STEP);
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * battle_field::STEPS);
}

struct SparseBattle {
    World world;
    sparse_field::Scene scene = sparse_field::Build(world);
    PhysicsWorld& physics = world.System<PhysicsWorld>();
};

// One field serves both sparse benchmarks. It is synchronised but never stepped here, so both ways
// of searching query the same resting scene.
SparseBattle& Sparse() {
    static SparseBattle* field = [] {
        auto* f = new SparseBattle();
        f->physics.SyncTransforms();
        return f;
    }();
    return *field;
}

// The volley's 150 boxes masked to the units; `limit` picks the way (see SetSparseLayerActors).
void SparseOverlaps(benchmark::State& state, size_t limit) {
    SparseBattle& f = Sparse();
    // The limit stays in the shared field, so it is set on every call. Otherwise a run would use
    // whatever limit the benchmark before it had left.
    f.physics.Impl().SetSparseLayerActors(limit);
    std::array<Collider*, 32> buffer{};
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int i = 0; i < sparse_field::OVERLAPS; ++i)
            found += f.physics.OverlapBoxNonAlloc(
                sparse_field::OverlapCentre(i), sparse_field::OVERLAP_HALF_EXTENTS, buffer,
                math::Identity(), sparse_field::UNIT_MASK, QueryTriggerInteraction::Ignore);
    }
    // The two sparse rows query the same boxes with the same mask, so differing counts would mean
    // that the two ways disagree.
    state.counters["found"] = found;
}

void SparseBroadphase(benchmark::State& state) {
    SparseOverlaps(state, 0);
}
// Takes the layer's own constant, so this row follows the limit if that constant changes.
void SparseIndexed(benchmark::State& state) {
    SparseOverlaps(state, physics_detail::PhysicsImpl::SPARSE_LAYER_ACTORS);
}

// Prints the console report, then layer / raw from the medians (or the single runs).
class RatioReporter final : public MedianReporter {
public:
    RatioReporter() : MedianReporter(Clock::Cpu) {}

protected:
    void PrintRatios(const std::map<std::string, double>& medians) override {
        std::printf("\n%-10s %12s %12s %8s\n", "work", "raw", "layer", "ratio");
        for (const char* work : {"step", "rays", "overlaps", "battle"}) {
            // The keys are put together from the work name and a suffix, such as "step/raw", and
            // must match the names registered in main. A row missing either half, for example
            // after filtering, is skipped.
            auto raw = medians.find(std::string(work) + "/raw");
            auto layer = medians.find(std::string(work) + "/layer");
            if (raw == medians.end() || layer == medians.end())
                continue;
            // Above 1 the layer costs more than raw Bullet: 4 ms raw and 5 ms through the layer
            // print 1.25x.
            std::printf("%-10s %10.3fms %10.3fms %7.2fx\n", work, raw->second, layer->second,
                        layer->second / raw->second);
        }
        auto broadphase = medians.find("sparse/broadphase");
        auto indexed = medians.find("sparse/indexed");
        // Here the broadphase is the base, so a ratio below 1 means the index is faster: 2 ms
        // against 0.5 ms prints 0.25x.
        if (broadphase != medians.end() && indexed != medians.end())
            std::printf("\n%-10s %12s %12s %8s\n%-10s %10.3fms %10.3fms %7.2fx\n", "work",
                        "broadphase", "indexed", "ratio", "sparse", broadphase->second,
                        indexed->second, indexed->second / broadphase->second);
    }
};

}  // namespace

// Every benchmark is registered before RunInterleaved starts. A new raw and layer pair also needs
// its work name in the list in PrintRatios, or its ratio is not printed.
int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("step/raw", StepRaw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("step/layer", StepLayer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rays/raw", RaysRaw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rays/layer", RaysLayer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("overlaps/raw", OverlapsRaw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("overlaps/layer", OverlapsLayer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("battle/raw", BattleRaw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("battle/layer", BattleLayer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sparse/broadphase", SparseBroadphase)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sparse/indexed", SparseIndexed)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    return RunInterleaved(argc, argv, reporter);
}
