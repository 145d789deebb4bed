// A level's set-up of its ground and castles (tests/src/gameplay/castle/CastleScene.h):
// the strip from the level index, two castles of 1,000 box pieces copied,
// placed, set up, one physics step, framed. The baseline copies the two castle
// templates alone; copying them and stepping once shows the physics' share.
// Prints each median over the baseline's at the end.

#include <benchmark/benchmark.h>

#include "bench/support/InterleavedRun.h"
#include "bench/support/MedianReporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/src/gameplay/castle/CastleScene.h"

using namespace castle_testing;

namespace {

// Rising ground (height 4) and the enemy's range far right.
constexpr int LEVEL_INDEX = 12;

// The templates of one battle scene, built in code once per iteration.
struct LevelTemplates {
    World world;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    UnitArchetype& archetype = MakeArchetype(world, 1);
    Castle& player = BuildTowerCastle(world, "Player Castle", archetype);
    Castle& enemy = BuildTowerCastle(world, "Enemy Castle", archetype);
    GroundTemplates segments = MakeGroundTemplates(world);
    Ground& ground = MakeGround(world, segments, Vector3(-70, 0, 0));
};

template <class Work>
void EachOnFreshTemplates(benchmark::State& state, Work work) {
    size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<LevelTemplates>();
        state.ResumeTiming();
        work(*level);
        state.PauseTiming();
        pieces = level->player.Owner().GetComponentsInChildren<BoxCollider>().size();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["pieces per castle"] = double(pieces);
}

void CopyCastles(benchmark::State& state) {
    EachOnFreshTemplates(state, [](LevelTemplates& t) {
        benchmark::DoNotOptimize(&t.world.Instantiate(t.player));
        benchmark::DoNotOptimize(&t.world.Instantiate(t.enemy));
    });
}

// The physics step of the set-up with nothing else: the copies' bodies built and stepped once.
void CopyCastlesAndStep(benchmark::State& state) {
    EachOnFreshTemplates(state, [](LevelTemplates& t) {
        t.world.Instantiate(t.player);
        t.world.Instantiate(t.enemy);
        t.physics.PhysicsStep(t.world.GetTimeState().fixedDeltaTime);
    });
}

void SetUpCastlesAndGround(benchmark::State& state) {
    EachOnFreshTemplates(state, [](LevelTemplates& t) {
        LevelCastles level = SetUpLevel(t.world, t.ground, t.player, t.enemy, LEVEL_INDEX);
        benchmark::DoNotOptimize(level.enemy->CastleBounds());
    });
}

// Prints the console report, then each work over the baseline from the medians.
class RatioReporter final : public MedianReporter {
public:
    RatioReporter() : MedianReporter(Clock::Real) {}

protected:
    void PrintRatios(const std::map<std::string, double>& medians) override {
        auto base = medians.find("castles/copy");
        if (base == medians.end())
            return;
        std::printf("\n%-18s %12s %8s\n", "work", "median", "/ copy");
        for (const char* work : {"castles/copy", "castles/copy+step", "level/setup"}) {
            auto m = medians.find(work);
            if (m != medians.end())
                std::printf("%-18s %10.3fms %7.2fx\n", work, m->second, m->second / base->second);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("castles/copy", CopyCastles)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("castles/copy+step", CopyCastlesAndStep)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("level/setup", SetUpCastlesAndGround)
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    return RunInterleaved(argc, argv, reporter);
}
