// A castle-sized brick wall (32 x 63 = 2,016 bricks) laid as one mesh by a
// building element, beside the same bricks as one scene object each sharing a
// box mesh and material (drawn instanced): the time to lay the wall out, and
// the renderer's CPU time per frame with the null backend.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/building/BricksPattern.h"
#include "gameplay/building/BuildingWall.h"
#include "gameplay/building/WallSurface.h"

namespace {

using namespace engine;
using namespace Bowsiege;

constexpr float WIDTH = 16;   // 32 bricks of 0.5
constexpr float HEIGHT = 19;  // 63 rows of 0.3

struct WallScene {
    World world;
    RenderSystem& render = world.System<RenderSystem>();
    MaterialPtr stone = std::make_shared<Material>("Stone");

    WallScene() {
        Random::InitState(1);
        auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
        camera.GetTransform().SetPosition({WIDTH / 2, HEIGHT / 2, -30});
        camera.SetFieldOfView(60);
    }

    // The wall as one building element; not built yet.
    BuildingWall& Element() {
        SceneObject& object = world.CreateObject("Wall");
        auto& surface = object.AddComponent<WallSurface>();
        surface.bounds = Rect(0, 0, WIDTH, HEIGHT);
        auto& pattern = object.AddComponent<BricksPattern>();
        return AddBuildingElement<BuildingWall>(object, surface, pattern, stone);
    }

    // The same bricks as one object each, placed and jittered as the pattern
    // lays them.
    SceneObject& ObjectPerBrick(const std::vector<BuildingBlock>& blocks) {
        SceneObject& wall = world.CreateObject("Bricks");
        const MeshPtr& box = render.PrimitiveMesh(PrimitiveType::Box);
        for (const BuildingBlock& b : blocks) {
            SceneObject& brick = world.CreateObject("Brick", &wall.GetTransform());
            brick.AddComponent<MeshFilter>().SetSharedMesh(box);
            brick.AddComponent<MeshRenderer>().SetSharedMaterial(stone);
            brick.GetTransform().SetLocalPosition(b.bounds.center);
            brick.GetTransform().SetLocalScale(b.bounds.Size());
            brick.GetTransform().SetLocalEulerAngles({0, Random::Range(-10.0f, 10.0f), 0});
        }
        return wall;
    }
    std::vector<BuildingBlock> Layout() {
        BuildingWall& element = Element();
        element.Build();
        auto blocks = element.blocks;
        world.DestroyImmediate(element.Owner());
        return blocks;
    }
};

void BM_LayWall_OneMesh(benchmark::State& state) {
    WallScene scene;
    size_t bricks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuildingWall& element = scene.Element();
        state.ResumeTiming();
        element.Build();
        state.PauseTiming();
        bricks = element.blocks.size();
        scene.world.DestroyImmediate(element.Owner());
        state.ResumeTiming();
    }
    state.counters["bricks"] = double(bricks);
}
BENCHMARK(BM_LayWall_OneMesh)->Unit(benchmark::kMicrosecond);

void BM_LayWall_ObjectPerBrick(benchmark::State& state) {
    WallScene scene;
    auto blocks = scene.Layout();
    for (auto _ : state) {
        SceneObject& wall = scene.ObjectPerBrick(blocks);
        state.PauseTiming();
        scene.world.DestroyImmediate(wall);
        state.ResumeTiming();
    }
    state.counters["bricks"] = double(blocks.size());
}
BENCHMARK(BM_LayWall_ObjectPerBrick)->Unit(benchmark::kMicrosecond);

void Frames(benchmark::State& state, WallScene& scene) {
    scene.world.RunFrames(2);
    for (auto _ : state) {
        scene.render.BuildFrame();
        scene.render.DrawFrame();
    }
    const FrameStats& s = scene.render.LastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["renderers"] = s.visibleRenderers;
}

void BM_WallFrame_OneMesh(benchmark::State& state) {
    WallScene scene;
    scene.Element().Build();
    Frames(state, scene);
}
BENCHMARK(BM_WallFrame_OneMesh)->Unit(benchmark::kMicrosecond);

void BM_WallFrame_ObjectPerBrickInstanced(benchmark::State& state) {
    WallScene scene;
    scene.ObjectPerBrick(scene.Layout());
    Frames(state, scene);
}
BENCHMARK(BM_WallFrame_ObjectPerBrickInstanced)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
