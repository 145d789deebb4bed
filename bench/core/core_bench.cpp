// Frame cost of the object model: updates, instantiation and routines, each
// beside a plain C++ baseline doing the same work without the engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

class Spinner : public Cloneable<Spinner> {
public:
    float angle = 0;

protected:
    void Update() override { angle += Time::DeltaTime() * 90.0f; }
};

struct PlainSpinner {
    virtual ~PlainSpinner() = default;
    virtual void Update(float dt) { angle += dt * 90.0f; }
    float angle = 0;
};

void BM_Frame_10000UpdatingComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("s").AddComponent<Spinner>();
    world.Frame();
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_Frame_10000UpdatingComponents)->Unit(benchmark::kMicrosecond);

void BM_Baseline_10000VirtualUpdates(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainSpinner>> all;
    for (int i = 0; i < 10000; ++i) all.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& s : all) s->Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_10000VirtualUpdates)->Unit(benchmark::kMicrosecond);

// A unit-sized template: 200 objects, each with a behaviour referring to its parent.
class Limb : public Cloneable<Limb> {
public:
    Ref<Transform> parent;
};

SceneObject& BuildTemplate(World& world) {
    SceneObject& root = world.CreateTemplate("unit");
    std::vector<Transform*> nodes{&root.GetTransform()};
    for (int i = 1; i < 200; ++i) {
        Transform* parent = nodes[size_t(i - 1) / 3];
        SceneObject& o = world.CreateObject("bone", parent);
        o.AddComponent<Limb>().parent = parent;
        nodes.push_back(&o.GetTransform());
    }
    return root;
}

void BM_Instantiate_200ObjectTemplate(benchmark::State& state) {
    World world;
    SceneObject& tmpl = BuildTemplate(world);
    for (auto _ : state) {
        SceneObject& copy = world.Instantiate(tmpl);
        state.PauseTiming();
        world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate_200ObjectTemplate)->Unit(benchmark::kMicrosecond);

struct PlainNode {
    std::string name;
    std::vector<std::unique_ptr<PlainNode>> children;
    PlainNode* parent = nullptr;
};

void BM_Baseline_Copy200PlainNodes(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::unique_ptr<PlainNode>> nodes;
        nodes.reserve(200);
        for (int i = 0; i < 200; ++i) {
            auto n = std::make_unique<PlainNode>();
            n->name = "bone";
            if (i) n->parent = nodes[size_t(i - 1) / 3].get();
            nodes.push_back(std::move(n));
        }
        benchmark::DoNotOptimize(nodes.data());
    }
}
BENCHMARK(BM_Baseline_Copy200PlainNodes)->Unit(benchmark::kMicrosecond);

class Waiter : public Cloneable<Waiter> {
public:
    int ticks = 0;
};

Routine EveryFrame(Waiter& w) {
    for (;;) {
        ++w.ticks;
        co_await NextFrame();
    }
}

void BM_Frame_10000RoutinesResuming(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) {
        Waiter& w = world.CreateObject("w").AddComponent<Waiter>();
        w.StartRoutine(EveryFrame(w));
    }
    world.Frame();
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_Frame_10000RoutinesResuming)->Unit(benchmark::kMicrosecond);

void BM_Frame_Empty10000Objects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("w").AddComponent<Waiter>();
    world.Frame();
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_Frame_Empty10000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
