// Drawing every picture of the game once, as the first menu does on a cold
// start, beside filling plain buffers of the same sizes with one colour (the
// least any drawing of those pixels costs).
//
//   bench_pictures [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/InterleavedRun.h"
#include "bench/support/MedianReporter.h"
#include "graphics/PictureBook.h"

namespace {

using Bowsiege::PictureBook;
using Bowsiege::PictureEntry;
using engine::Raster;

void DrawEveryPicture(benchmark::State& state) {
    for (auto _ : state)
        for (const PictureEntry& e : PictureBook()) {
            if (!e.draw)
                continue;
            Raster r(e.width, e.height);
            e.draw(r);
            benchmark::DoNotOptimize(r.Rgba8());
        }
}

void FillPlainBuffers(benchmark::State& state) {
    for (auto _ : state)
        for (const PictureEntry& e : PictureBook()) {
            if (!e.draw)
                continue;
            Raster r(e.width, e.height);
            r.Fill(engine::Shape::Box(engine::Rect(0, 0, float(e.width), float(e.height))),
                   engine::colors::WHITE);
            benchmark::DoNotOptimize(r.Rgba8());
        }
}

class RatioReporter final : public MedianReporter {
public:
    RatioReporter() : MedianReporter(Clock::Real) {}

protected:
    void PrintRatios(const std::map<std::string, double>& medians) override {
        auto base = medians.find("pictures/plain_fill");
        auto all = medians.find("pictures/draw_all");
        if (base == medians.end() || all == medians.end())
            return;
        std::printf("\n%-20s %10.3fms\n%-20s %10.3fms %7.1fx\n", "pictures/plain_fill",
                    base->second, "pictures/draw_all", all->second, all->second / base->second);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("pictures/plain_fill", FillPlainBuffers)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pictures/draw_all", DrawEveryPicture)
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    return RunInterleaved(argc, argv, reporter);
}
