// The battle HUD's share of a frame while a volley flies: its tweens, the
// interface layout and the draw data of the two health bars, the aim readout
// (shrinking after the shot), the bomb button and the input panel, in the
// shipped battle scene on a 540 × 960 screen; once with a hit in the frame
// (a health bar restarts its change and its shake) and once without. Baseline:
// the same frame's interface work for an empty canvas.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support/MedianReporter.h"
#include "content/BattleScene.h"
#include "content/GameContent.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "framework/StoredKeys.h"
#include "gameplay/battle/BattleRandom.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/hud/HudViews.h"

namespace {

using namespace engine;
using namespace Bowsiege;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

RectTransform& Screen() {
    RectTransform& canvas = CreateUiObject("Canvas");
    canvas.Owner().AddComponent<Canvas>();
    canvas.Owner().AddComponent<CanvasScaler>();
    RectTransform& screen = CreateUiObject("Screen", canvas);
    screen.Stretch();
    return screen;
}

// The second level's battle with the HUD, its player's volley in the air.
struct VolleyHud {
    PreferencesStore store;
    World world{MakeVirtualClock(1.0 / 60.0)};
    Level* level = nullptr;

    VolleyHud() {
        Preferences::Install(&store);
        Preferences::SetInt(Vantrel::StoredKeys::CURRENT_LEVEL, 1);
        GameContent::Install(
            GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content"));
        Random::InitState(5);
        BattleRandom::Seed(5);
        world.System<RenderSystem>().SetScreenSize(WIDTH, HEIGHT);
        world.System<InputSystem>().SetScreenSize(WIDTH, HEIGHT);
        world.System<TweenSystem>();
        RegisterBattleScene(world, BattleSceneOptions{false});
        world.LoadSceneNow(BATTLE_SCENE_INDEX);
        world.RunFrames(3);
        level = Level::Instance();
        BuildBattleHud(Screen());
        level->StartLevel();
        for (int i = 0; i < 600 && !level->GetPlayerController()->IsActiveAndEnabled(); ++i)
            world.RunFrames(1);
        InputSystem& input = world.System<InputSystem>();
        const Vector2 start(300, 500);
        input.PointerDown(0, start + Vector2(20, 0));
        world.RunFrames(1);
        input.PointerMove(0, start);
        world.RunFrames(1);
        input.PointerMove(0, start + Vector2(-200, -180));
        world.RunFrames(1);
        input.PointerUp(0, start + Vector2(-200, -180));
        world.RunFrames(20);  // the arrows are away, the readout is shrinking
    }
    ~VolleyHud() { Preferences::Install(nullptr); }

    void Frame(bool hit) {
        if (hit)
            level->GetAIController()->OnUnitDamage.Raise();
        world.System<TweenSystem>().AfterRoutines();
        UiSystem& ui = world.System<UiSystem>();
        ui.UpdateLayout();
        ui.BuildDrawData();
        benchmark::DoNotOptimize(ui.DrawData().vertices.data());
    }
};

VolleyHud& Shared() {
    static VolleyHud hud;
    return hud;
}

void BM_HudFrameWithAHit(benchmark::State& state) {
    VolleyHud& hud = Shared();
    for (auto _ : state) hud.Frame(true);
    const UiDrawData& data = hud.world.System<UiSystem>().DrawData();
    state.counters["quads"] = double(data.vertices.size() / 4);
    state.counters["draw_calls"] = double(data.commands.size());
}
BENCHMARK(BM_HudFrameWithAHit)->Unit(benchmark::kMicrosecond);

void BM_HudFrame(benchmark::State& state) {
    VolleyHud& hud = Shared();
    for (auto _ : state) hud.Frame(false);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// Baseline: the same interface work for an empty canvas.
void BM_BaselineEmptyCanvasFrame(benchmark::State& state) {
    World world{MakeVirtualClock(1.0 / 60.0)};
    world.System<InputSystem>().SetScreenSize(WIDTH, HEIGHT);
    TweenSystem& tweens = world.System<TweenSystem>();
    UiSystem& ui = world.System<UiSystem>();
    Screen();
    world.RunFrames(1);
    for (auto _ : state) {
        tweens.AfterRoutines();
        ui.UpdateLayout();
        ui.BuildDrawData();
        benchmark::DoNotOptimize(ui.DrawData().vertices.data());
    }
}
BENCHMARK(BM_BaselineEmptyCanvasFrame)->Unit(benchmark::kMicrosecond);

class HudRatios : public MedianReporter {
public:
    HudRatios() : MedianReporter(Clock::Cpu) {}

protected:
    void PrintRatios(const std::map<std::string, double>& m) override {
        const auto base = m.find("BM_BaselineEmptyCanvasFrame");
        if (base == m.end() || base->second <= 0)
            return;
        for (const char* name : {"BM_HudFrameWithAHit", "BM_HudFrame"})
            if (auto it = m.find(name); it != m.end())
                std::printf("%s / empty canvas: %.1fx (median %.1f us)\n", name,
                            it->second / base->second, it->second);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    HudRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
