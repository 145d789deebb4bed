#pragma once

namespace engine {

// Robert Penner's easing curves, by their usual names.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The overshoot of the back curves.
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// The eased share of a tween's progress t (0..1). `overshootOrAmplitude` is the
// overshoot of the back curves and the amplitude of the elastic ones; `period`
// (as a share of the duration) is the elastic period, 0 for the usual
// 0.3 (0.45 for in-out). Exactly 0 at t <= 0 and 1 at t >= 1.
float EaseValue(Ease ease, float t, float overshootOrAmplitude = DEFAULT_OVERSHOOT,
                float period = 0);

const char* EaseName(Ease ease);

}  // namespace engine
