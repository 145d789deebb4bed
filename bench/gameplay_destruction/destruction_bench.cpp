// Regrouping and explosions on the walls of tests/src/gameplay/destruction/DestructionWall.h
// (unit cubes, ten rows, the bottom row anchored), each beside the bare overlap queries
// it is built on, run over the same wall in the same state. Each repetition times one
// operation on a fresh wall, the physics rebuild it causes included; read the medians.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/destruction/DestructionClusterization.h"
#include "tests/src/gameplay/destruction/DestructionWall.h"

using namespace Bowsiege;
using destruction_scene::Wall;
using destruction_scene::WallShape;

namespace {

constexpr int ROWS = 10;
constexpr int REPETITIONS = 25;

// A started wall of `pieces` cubes in its own world.
struct Scene {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    DestructionMaterial& material = world->AddAsset<DestructionMaterial>();
    WallShape shape;
    Wall wall;

    explicit Scene(int pieces) {
        world->System<engine::PhysicsWorld>();
        shape = {.columns = pieces / ROWS, .rows = ROWS, .anchored = true};
        wall = destruction_scene::BuildWall(*world, material, shape);
        world->RunFrames(1);
    }
    DestructionPiece& Piece(int column, int row) {
        return *wall.At(column, row, shape.columns).GetComponent<DestructionPiece>();
    }
    // Knocks the middle column out without regrouping, and lets the physics catch up.
    void BreakMiddleColumn() {
        for (int row = 0; row < ROWS; ++row) {
            DestructionPiece& piece = Piece(shape.columns / 2, row);
            piece.isKinematic = false;  // the anchor at its foot goes too
            wall.body->BreakPiece(piece);
        }
        engine::Physics::SyncTransforms();
    }
    // The neighbour queries of one regrouping run, without the search around them.
    int NeighbourQueries(std::vector<engine::Collider*>& buffer) {
        int found = 0;
        for (auto& piece : wall.body->pieces) {
            engine::Vector3 half = piece->collider->GetBounds().extents +
                                   engine::Vector3(DestructionClusterization::CONTACT_MARGIN);
            found +=
                engine::Physics::OverlapBoxNonAlloc(piece->GetTransform().Position(), half, buffer);
        }
        return found;
    }
};

void BM_RegroupAfterMiddleColumn(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(int(state.range(0)));
        scene->BreakMiddleColumn();
        state.ResumeTiming();
        auto bodies = DestructionClusterization::Clusterize(*scene->wall.body);
        engine::Physics::SyncTransforms();
        benchmark::DoNotOptimize(bodies.size());
        state.PauseTiming();
        if (bodies.size() != 2)
            state.SkipWithError("the wall did not fall in two");
        scene.reset();
        state.ResumeTiming();
    }
}

void BM_BaselineNeighbourQueries(benchmark::State& state) {
    std::vector<engine::Collider*> buffer(64);
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(int(state.range(0)));
        scene->BreakMiddleColumn();
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene->NeighbourQueries(buffer));
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

// A blast of radius 2 in the middle of the wall: the cubes within 1 break, the rest stay one body.
void BM_ApplyExplosion(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(int(state.range(0)));
        engine::Vector3 centre =
            scene->wall.At(scene->shape.columns / 2, ROWS / 2, scene->shape.columns)
                .GetTransform()
                .Position();
        size_t before = scene->wall.body->pieces.size();
        engine::Physics::SyncTransforms();  // the wall built, as it is long before a blast
        state.ResumeTiming();
        scene->wall.body->ApplyExplosion(centre, 2, 1000, 1000);
        engine::Physics::SyncTransforms();
        state.PauseTiming();
        if (scene->wall.body->pieces.size() >= before)
            state.SkipWithError("the blast broke nothing");
        scene.reset();
        state.ResumeTiming();
    }
}

void BM_BaselineExplosionQueries(benchmark::State& state) {
    std::vector<engine::Collider*> buffer(64);
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(int(state.range(0)));
        engine::Vector3 centre =
            scene->wall.At(scene->shape.columns / 2, ROWS / 2, scene->shape.columns)
                .GetTransform()
                .Position();
        engine::Physics::SyncTransforms();
        state.ResumeTiming();
        int found = engine::Physics::OverlapSphereNonAlloc(centre, 2, buffer, 1);
        found += scene->NeighbourQueries(buffer);
        benchmark::DoNotOptimize(found);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(250)->Arg(1000)->Arg(4000);
}
void Settings(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(REPETITIONS)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_RegroupAfterMiddleColumn)->Apply(Sizes)->Apply(Settings);
BENCHMARK(BM_BaselineNeighbourQueries)->Apply(Sizes)->Apply(Settings);
BENCHMARK(BM_ApplyExplosion)->Arg(1000)->Apply(Settings);
BENCHMARK(BM_BaselineExplosionQueries)->Arg(1000)->Apply(Settings);

BENCHMARK_MAIN();
