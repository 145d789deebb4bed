// The upgrade menu's share of a frame: laying out the battle scene's interface and
// turning it into draw data while the menu is shown, beside the same two steps for
// an empty canvas.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/support/MedianReporter.h"
#include "content/BattleScene.h"
#include "content/GameContent.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "gameplay_ui/UIController.h"
#include "gameplay_ui/UIMenuScreen.h"

namespace {

using namespace engine;

// Both systems get the same 540 by 960 size, and both callers do this before any canvas or scene
// exists, so the first frame already runs at the phone's size.
void PhoneScreen(World& world) {
    world.System<RenderSystem>().SetScreenSize(540, 960);
    world.System<InputSystem>().SetScreenSize(540, 960);
}

// Only layout and the building of draw data are timed. No world frame runs between iterations, so
// the scene stays as the caller left it. Layout comes first because the draw data is built from
// its result, and DoNotOptimize keeps that result in use.
void InterfaceFrames(benchmark::State& state, UiSystem& ui) {
    for (auto _ : state) {
        ui.UpdateLayout();
        ui.BuildDrawData();
        benchmark::DoNotOptimize(ui.DrawData().vertices.data());
    }
}

void EmptyCanvas(benchmark::State& state) {
    World world;
    PhoneScreen(world);
    RectTransform& canvas = CreateUiObject("Canvas");
    canvas.Owner().AddComponent<Canvas>();
    canvas.Owner().AddComponent<CanvasScaler>();
    // The frame run here keeps the new canvas's first-frame work out of the timed loop.
    world.RunFrames(1);
    InterfaceFrames(state, world.System<UiSystem>());
}

void MenuScreen(benchmark::State& state) {
    // Declared before the world, so it is destroyed after it. The library may call this function
    // several times with different iteration counts, and each call starts with a new store.
    PreferencesStore store;
    PreferencesStore* previous = Preferences::Install(&store);
    World world;
    PhoneScreen(world);
    Bowsiege::RegisterBattleScene(world, Bowsiege::BattleSceneOptions{false});
    world.LoadSceneNow(Bowsiege::BATTLE_SCENE_INDEX);
    world.RunFrames(3);
    auto* controller = Bowsiege::UIController::Instance();
    // A null ActiveScreen() also ends up here, since dynamic_cast of a null pointer gives null.
    // SkipWithError does not leave the function, so this path must put the previous store back and
    // return by itself.
    if (!controller || !dynamic_cast<Bowsiege::UIMenuScreen*>(controller->ActiveScreen())) {
        state.SkipWithError("the menu is not shown");
        Preferences::Install(previous);
        return;
    }
    InterfaceFrames(state, world.System<UiSystem>());
    state.counters["vertices"] = double(world.System<UiSystem>().DrawData().vertices.size());
    Preferences::Install(previous);
}

class RatioReporter final : public MedianReporter {
public:
    RatioReporter() : MedianReporter(Clock::Real) {}

protected:
    void PrintRatios(const std::map<std::string, double>& medians) override {
        // The keys must match the names registered in main. If a filter leaves one of the two out,
        // there is nothing to compare and no ratio is printed.
        auto base = medians.find("canvas/empty");
        auto menu = medians.find("menu/frame");
        if (base == medians.end() || menu == medians.end())
            return;
        std::printf("\n%-14s %12s\n%-14s %10.4fms\n%-14s %10.4fms  (%.1fx the empty canvas)\n",
                    "work", "median", base->first.c_str(), base->second, menu->first.c_str(),
                    menu->second, menu->second / base->second);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The content is installed before any benchmark runs, because MenuScreen registers and loads
    // the battle scene without installing it.
    Bowsiege::GameContent::Install(
        Bowsiege::GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content"));
    benchmark::RegisterBenchmark("canvas/empty", EmptyCanvas)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("menu/frame", MenuScreen)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
