// Frame cost of the object model: updates, instantiation and routines, each
// beside a plain C++ baseline doing the same work without the engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Fills a World before the timed loop, then times either World::Frame on it or World::Instantiate
// of a template in it. The frame benchmarks run one frame untimed first, so one-off first-frame
// work stays out of the figures. The instantiation ones destroy each copy with the timer paused,
// so copies do not pile up from one iteration to the next. Spinner works in Update and Waiter
// through a routine or not at all, while Limb, Piece and Castle hold references for a copy to deal
// with.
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
    // Separate heap objects keep a pointer to follow for each update, which a vector of plain
    // values would not have.
    std::vector<std::unique_ptr<PlainSpinner>> all;
    for (int i = 0; i < 10000; ++i) all.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& s : all) s->Update(1.0f / 60.0f);
        // Makes the compiler treat the written angles as observed, so it cannot drop the updates
        // or merge them across iterations.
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
    // The root takes index 0, so the loop starts at 1 and the tree comes to 200 objects in all.
    std::vector<Transform*> nodes{&root.GetTransform()};
    for (int i = 1; i < 200; ++i) {
        // Gives a node up to three children: 1, 2 and 3 hang on node 0, 4 on node 1, and 199 on
        // node 66. The parent's index is lower than i, so it is already in the list.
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
            // Node 0 must be skipped: i - 1 would be -1, which size_t turns into a huge index. The
            // raw pointers stay valid when the unique_ptrs move, since the nodes themselves stay
            // put.
            if (i) n->parent = nodes[size_t(i - 1) / 3].get();
            nodes.push_back(std::move(n));
        }
        benchmark::DoNotOptimize(nodes.data());
    }
}
BENCHMARK(BM_Baseline_Copy200PlainNodes)->Unit(benchmark::kMicrosecond);

// A castle-sized template: pieces in sections of 25, each piece referring to
// three others, and the castle keeping a vector of references to every piece.
class Piece : public Cloneable<Piece> {
public:
    Ref<Piece> left, right, above;
};

class Castle : public Cloneable<Castle> {
public:
    Castle() = default;
    // Rebuilt the way a copy hook grows a list: every reallocation moves and drops references.
    Castle(const Castle& other) : Cloneable(other) {
        for (const Ref<Piece>& piece : other.pieces) pieces.push_back(piece);
    }
    std::vector<Ref<Piece>> pieces;
};

// Starts a new section every 25 pieces, so 250 pieces make 10 sections and, with the root, 261
// objects. The Castle component exists in both modes; without listPieces its vector stays empty,
// so the modes differ just in the references it holds.
SceneObject& BuildCastle(World& world, int count, bool listPieces) {
    SceneObject& root = world.CreateTemplate("castle");
    Castle& castle = root.AddComponent<Castle>();
    std::vector<Piece*> pieces;
    Transform* section = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 25 == 0) section = &world.CreateObject("section", &root.GetTransform()).GetTransform();
        pieces.push_back(&world.CreateObject("piece", section).AddComponent<Piece>());
    }
    // A second pass is needed because right and above mostly point to pieces with a higher index,
    // which do not exist yet during the first.
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Adding the size before taking 1 keeps the unsigned index from wrapping below zero: of
        // 250 pieces, piece 0 gets 249.
        pieces[i]->left = pieces[(i + pieces.size() - 1) % pieces.size()];
        pieces[i]->right = pieces[(i + 1) % pieces.size()];
        // Steps one section ahead and wraps at the end: of 250 pieces, piece 240 gets 265 % 250 =
        // 15.
        pieces[i]->above = pieces[(i + 25) % pieces.size()];
        if (listPieces) castle.pieces.emplace_back(pieces[i]);
    }
    return root;
}

// Arguments: the number of pieces, and whether the castle lists them (0 is the baseline).
void BM_Instantiate_CastleTemplate(benchmark::State& state) {
    World world;
    SceneObject& tmpl = BuildCastle(world, int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        SceneObject& copy = world.Instantiate(tmpl);
        state.PauseTiming();
        world.DestroyImmediate(copy);
        world.Frame();  // lets the world forget the copy's behaviours, as a running game does
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate_CastleTemplate)
    ->ArgsProduct({{250, 1000, 4000}, {0, 1}})
    ->ArgNames({"pieces", "listed"})
    ->Unit(benchmark::kMillisecond);

class Waiter : public Cloneable<Waiter> {
public:
    int ticks = 0;
};

// Never finishes by itself: it adds one tick, suspends until the next frame and loops. It holds
// the Waiter by reference, so the component must outlive the last resume.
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

// Uses the same objects and component as the routine benchmark, but starts no routine, so the gap
// between the two figures is the cost of the routines.
void BM_Frame_Empty10000Objects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("w").AddComponent<Waiter>();
    world.Frame();
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_Frame_Empty10000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
