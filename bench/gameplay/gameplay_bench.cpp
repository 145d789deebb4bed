// The volley's two hot paths in the fixed volley scene (two castles of 1,000
// bricks, 20 bowmen on each), each beside the raw queries it is made of.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>

#include "tests/src/gameplay/battle/BattleScene.h"

namespace {

using namespace battle_testing;

struct Fixture {
    World world;
    VolleyScene scene = BuildVolleyScene(world);
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Building a volley: 150 box overlaps along the aimed trajectory and the ground rays.
void BM_BuildBarrage(benchmark::State& state) {
    Fixture& f = Shared();
    ProjectilePath aim = f.scene.Aim();
    for (auto _ : state) {
        Barrage volley(f.scene.player, aim, 0.3f, UNITS_MASK, GROUND_MASK, 0);
        benchmark::DoNotOptimize(volley.Targets().data());
    }
}
BENCHMARK(BM_BuildBarrage);

// Baseline: the same 150 overlap queries alone.
void BM_RawSampleOverlaps(benchmark::State& state) {
    Fixture& f = Shared();
    ProjectilePath aim = f.scene.Aim();
    std::array<Collider*, Barrage::MAX_TARGET_COLLIDERS> found{};
    for (auto _ : state) {
        int total = 0;
        for (int i = 0; i < Barrage::SAMPLES; ++i)
            total += Physics::OverlapBoxNonAlloc(aim.Evaluate(float(i) * Barrage::SAMPLE_STEP),
                                                 Barrage::SAMPLE_HALF_EXTENTS, found,
                                                 math::Identity(), UNITS_MASK);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RawSampleOverlaps);

constexpr int FLYING = 30;
constexpr float FRAME = 1.0f / 60.0f;
// A lane well clear of the castles and the ground, so that no arrow lands.
constexpr float LANE_Z = -500;
// Ticks before a flight is started again, long before anything reaches the ground.
constexpr int TICKS_PER_FLIGHT = 200;

// Thirty bowmen of one side in the empty lane, out of the way of their own arrows.
UnitList& Squad() {
    static UnitList squad;
    if (squad.empty()) {
        Fixture& f = Shared();
        for (int i = 0; i < FLYING; ++i) {
            Unit& u = Seat(f.world, *f.scene.templates.unit,
                           {-40 + float(i % 10), 12, LANE_Z - float(i / 10)}, 0);
            u.EnableCollider(false);
            squad.emplace_back(&u);
        }
    }
    return squad;
}

// A volley whose 30 arrows have just been loosed along a steep reference path.
std::unique_ptr<Barrage> Loose() {
    ProjectilePath steep(75, 40, Vector3(-35, 13.5f, LANE_Z - 1), 13.5f);
    auto volley = std::make_unique<Barrage>(Squad(), steep, 0, 0, 0, 0);
    volley->Tick(FRAME);
    return volley;
}

void Clear(Barrage& volley) {
    for (const Ref<Arrow>& arrow : volley.Arrows())
        if (arrow)
            Shared().world.DestroyImmediate(arrow->Owner());
}

// One tick with 30 arrows in flight: each steps along its path and casts its ray.
void BM_Tick30Arrows(benchmark::State& state) {
    std::unique_ptr<Barrage> volley = Loose();
    int ticks = 0;
    int flying = volley->ArrowsCount();
    for (auto _ : state) {
        volley->Tick(FRAME);
        if (++ticks == TICKS_PER_FLIGHT) {
            state.PauseTiming();
            flying = std::min(flying, volley->ArrowsCount());
            Clear(*volley);
            volley = Loose();
            ticks = 0;
            state.ResumeTiming();
        }
    }
    state.counters["arrows"] = double(std::min(flying, volley->ArrowsCount()));
    Clear(*volley);
}
BENCHMARK(BM_Tick30Arrows);

// Baseline: 30 raw ray casts of an arrow step's length in the same lane.
void BM_Raw30Raycasts(benchmark::State& state) {
    Squad();
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < FLYING; ++i)
            hits += Physics::Raycast(Vector3(-40 + float(i), 30, LANE_Z), Vector3(0.5f, 0.3f, 0),
                                     1.7f, ARROW_HIT_MASK);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Raw30Raycasts);

}  // namespace

BENCHMARK_MAIN();
