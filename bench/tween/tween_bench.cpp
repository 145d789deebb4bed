// One frame's tween phase with 5,000 running tweens (target: at most 0.5 ms),
// beside a hand-written loop that eases the same scales without the tween system.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr int COUNT = 5000;

// Objects with endless yoyo tweens, so every update has work to do.
struct Scene {
    World world;
    std::vector<Transform*> transforms;
    explicit Scene(bool generic) {
        for (int i = 0; i < COUNT; ++i) {
            Transform* t = &world.CreateObject("box").GetTransform();
            transforms.push_back(t);
            float duration = 0.5f + 0.001f * float(i);
            if (generic) {
                TweenVector3(
                    t, [t] { return t->LocalScale(); },
                    [t](const Vector3& v) { t->SetLocalScale(v); }, Vector3(2), duration)
                    ->SetLoops(-1, LoopType::Yoyo);
            } else {
                TweenScale(*t, 2.0f, duration)->SetLoops(-1, LoopType::Yoyo);
            }
        }
        world.Frame();  // every tween started and reading its start value
    }
};

void BM_TweenPhase_5000TransformTweens(benchmark::State& state) {
    Scene scene(false);
    TweenSystem& tweens = scene.world.System<TweenSystem>();
    for (auto _ : state) tweens.AfterRoutines();
    state.counters["tweens"] = double(tweens.ActiveCount());
}
BENCHMARK(BM_TweenPhase_5000TransformTweens)->Unit(benchmark::kMicrosecond);

void BM_TweenPhase_5000GetterSetterTweens(benchmark::State& state) {
    Scene scene(true);
    TweenSystem& tweens = scene.world.System<TweenSystem>();
    for (auto _ : state) tweens.AfterRoutines();
    state.counters["tweens"] = double(tweens.ActiveCount());
}
BENCHMARK(BM_TweenPhase_5000GetterSetterTweens)->Unit(benchmark::kMicrosecond);

// The same work by hand: advance a clock, ease, write the scale.
void BM_Baseline_5000HandEasedScales(benchmark::State& state) {
    World world;
    struct Anim {
        Transform* t;
        double elapsed;
        float duration;
    };
    std::vector<Anim> anims;
    for (int i = 0; i < COUNT; ++i)
        anims.push_back({&world.CreateObject("box").GetTransform(), 0, 0.5f + 0.001f * float(i)});
    for (auto _ : state) {
        for (Anim& a : anims) {
            a.elapsed += 1.0 / 60.0;
            double loops = a.elapsed / a.duration;
            int loop = int(loops);
            float t = float(loops - loop);
            if (loop % 2 == 1)
                t = 1 - t;
            float e = EaseValue(Ease::OutQuad, t);
            a.t->SetLocalScale(Vector3(1 + e));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Baseline_5000HandEasedScales)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
