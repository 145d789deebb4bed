// The renderer's share of a battle frame (2,000 bricks, 100 dots, 3 trails,
// 200 particles, 40 interface images): the CPU time to move the effects on
// and submit the frame, with instancing and batching, beside the naive way of
// one draw call per object; first with the null backend (the renderer's own
// work), then through GL, where the driver's share is added. Last, whole
// offscreen frames at 540 x 960 under the software rasteriser.
//
//   bench_render [--screenshot=FILE] [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/render/BattleFrameScene.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;
using bench_scene::BattleFrameScene;

struct Bench {
    World world;
    BattleFrameScene scene{world};
    explicit Bench(bool gl, bool instancing) {
        if (gl) {
            if (!std::getenv("SDL_VIDEODRIVER"))
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
            WindowOptions options;
            options.vsync = false;
            options.hidden = true;
            ok = scene.render.OpenWindow(options);
        }
        scene.render.SetInstancing(instancing);
        world.RunFrames(3);  // uploads meshes and textures, lays the interface out
    }
    // Everything the renderer does on the CPU for one frame, up to the last GL call.
    void Submit() {
        scene.MoveArrows(1.0f / 60);
        scene.render.Advance();
        scene.render.BuildFrame();
        scene.render.DrawFrame();
    }
    void Step() {
        Submit();
        scene.render.ShowFrame();
    }
    bool ok = true;
};

void Report(benchmark::State& state, Bench& b) {
    const FrameStats& s = b.scene.render.LastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.meshInstances;
    state.counters["particles"] = s.particles;
    state.counters["gl_draws"] = b.scene.render.Backend().DrawCallsIssued();
}

void Submit(benchmark::State& state, bool gl, bool instancing) {
    Bench b(gl, instancing);
    if (!b.ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state) {
        b.Submit();
        // The rasteriser's work and the copy to the window are not the
        // submission's: they run outside the timing.
        state.PauseTiming();
        b.scene.render.Backend().Finish();
        b.scene.render.ShowFrame();
        state.ResumeTiming();
    }
    Report(state, b);
}

void BM_SubmitFrameNull_Batched(benchmark::State& state) {
    Submit(state, false, true);
}
void BM_SubmitFrameNull_NaiveBaseline(benchmark::State& state) {
    Submit(state, false, false);
}
void BM_SubmitFrameGl_Batched(benchmark::State& state) {
    Submit(state, true, true);
}
void BM_SubmitFrameGl_NaiveBaseline(benchmark::State& state) {
    Submit(state, true, false);
}

void OffscreenFrame(benchmark::State& state, bool instancing) {
    Bench b(true, instancing);
    if (!b.ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto& backend = b.scene.render.Backend();
    for (auto _ : state) {
        b.Step();
        backend.Finish();
    }
    Report(state, b);
}

void BM_OffscreenFrame540x960_Batched(benchmark::State& state) {
    OffscreenFrame(state, true);
}
void BM_OffscreenFrame540x960_NaiveBaseline(benchmark::State& state) {
    OffscreenFrame(state, false);
}

BENCHMARK(BM_SubmitFrameNull_Batched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitFrameNull_NaiveBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitFrameGl_Batched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitFrameGl_NaiveBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffscreenFrame540x960_Batched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OffscreenFrame540x960_NaiveBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// Draws the scene once offscreen and writes it, to look at what is being timed.
int WriteScreenshot(const char* path) {
    Bench b(true, true);
    if (!b.ok)
        return 1;
    for (int i = 0; i < 20; ++i) b.Step();
    return b.scene.render.SaveScreenshot(path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0)
            return WriteScreenshot(argv[i] + 13);
    Log::SetMinimumLevel(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
