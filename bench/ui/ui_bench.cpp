// The interface's share of a frame: laying out and turning 40 widgets (20
// buttons, each a sliced image with a label) into draw data, beside writing
// the same quads straight into the draw data; and finding the widget under a
// finger, beside testing the same rectangles in a plain loop.
#include <benchmark/benchmark.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLook.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

struct Menu {
    World world;
    UiSystem* ui = nullptr;

    Menu() {
        world.System<InputSystem>().SetScreenSize(540, 960);
        ui = &world.System<UiSystem>();
        RectTransform& canvas = CreateUiObject("Canvas");
        canvas.Owner().AddComponent<Canvas>();
        canvas.Owner().AddComponent<CanvasScaler>();
        RectTransform& column = CreateUiObject("Column", canvas);
        column.Stretch();
        auto& group = column.Owner().AddComponent<VerticalLayoutGroup>();
        group.SetSpacing(8);
        group.SetPadding(RectOffset{40, 40, 40, 40});
        for (int i = 0; i < 20; ++i) {
            RectTransform& b = CreateUiObject("Button " + std::to_string(i), column);
            auto& image = b.Owner().AddComponent<Image>();
            image.SetSprite(UiLook::Button());
            image.SetType(Image::Type::Sliced);
            image.SetColor(UiLook::Green());
            b.Owner().AddComponent<Button>();
            b.Owner().AddComponent<LayoutElement>().SetPreferredHeight(80);
            RectTransform& label = CreateUiObject("Label", b);
            label.Stretch();
            auto& text = label.Owner().AddComponent<Text>();
            text.SetText("Upgrade " + std::to_string(i * 125));
            text.SetFontSize(40);
            text.SetAlignment(TextAnchor::MiddleCenter);
        }
        ui->UpdateLayout();
        ui->BuildDrawData();
    }
};

void BM_InterfaceFrame40Widgets(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) {
        menu.ui->UpdateLayout();
        menu.ui->BuildDrawData();
        benchmark::DoNotOptimize(menu.ui->DrawData().vertices.data());
    }
    state.counters["quads"] = double(menu.ui->DrawData().vertices.size() / 4);
    state.counters["draw_calls"] = double(menu.ui->DrawData().commands.size());
}
BENCHMARK(BM_InterfaceFrame40Widgets)->Unit(benchmark::kMicrosecond);

// Baseline: the same number of quads copied into the draw data with no layout,
// no hierarchy and no text shaping.
void BM_BaselineQuadCopy(benchmark::State& state) {
    Menu menu;
    UiDrawData source = menu.ui->DrawData();
    UiDrawData out;
    for (auto _ : state) {
        out.Clear();
        for (size_t q = 0; q + 3 < source.vertices.size(); q += 4) {
            auto base = uint32_t(out.vertices.size());
            for (size_t k = 0; k < 4; ++k) out.vertices.push_back(source.vertices[q + k]);
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + i);
        }
        out.commands = source.commands;
        benchmark::DoNotOptimize(out.vertices.data());
    }
    state.counters["quads"] = double(source.vertices.size() / 4);
}
BENCHMARK(BM_BaselineQuadCopy)->Unit(benchmark::kMicrosecond);

void BM_RaycastOver40Widgets(benchmark::State& state) {
    Menu menu;
    Vector2 p(270, 480);
    for (auto _ : state) benchmark::DoNotOptimize(menu.ui->Raycast(p));
}
BENCHMARK(BM_RaycastOver40Widgets)->Unit(benchmark::kMicrosecond);

// Baseline: the same 40 screen rectangles tested in a flat array.
void BM_BaselineRectTest(benchmark::State& state) {
    Menu menu;
    std::vector<Rect> rects;
    for (auto* g : menu.world.FindObjectsOfType<Graphic>())
        rects.push_back(g->GetRectTransform()->ScreenRect());
    Vector2 p(270, 480);
    for (auto _ : state) {
        int hit = -1;
        for (size_t i = rects.size(); i-- > 0;)
            if (rects[i].Contains(p)) {
                hit = int(i);
                break;
            }
        benchmark::DoNotOptimize(hit);
    }
    state.counters["rects"] = double(rects.size());
}
BENCHMARK(BM_BaselineRectTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
