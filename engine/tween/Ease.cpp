/*
 * Maps a tween's progress to an eased share by evaluating one formula per curve. `EaseValue`
 * settles both ends itself before choosing a curve, so the formulas only see t strictly between 0
 * and 1. The elastic and bounce families go through the helpers above it, and the in and in-out
 * bounces are mirrored or halved copies of the out bounce.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace engine {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TWO_PI = 2 * PI;

// Four parabolas of the same steepness, 7.5625 = 2.75 squared, each touching 1 where it meets the
// next. The later ones are centred on their own lowest point and lifted by 0.75, 0.9375 and
// 0.984375, so the dips get shallower. For t = 0.5 the second applies: t becomes about -0.045 and
// the result is about 0.766.
float OutBounce(float t) {
    if (t < 1 / 2.75f)
        return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The phase shift s that makes the elastic curves start and end on the axis.
float ElasticShift(float& amplitude, float period) {
    // asin(1 / amplitude) has no value for amplitudes between 0 and 1. The raised amplitude goes
    // back through the reference because the caller must scale its wave by the same number;
    // asin(1) is a quarter turn, hence period / 4.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / TWO_PI * std::asin(1 / amplitude);
}

float InElastic(float t, float a, float p) {
    if (p <= 0)
        p = 0.3f;
    float s = ElasticShift(a, p);
    // Running t from -1 to 0 lets the power grow from 1/1024 to 1. At the end the sine is -1/a, so
    // the product comes out at exactly 1.
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * TWO_PI / p));
}

float OutElastic(float t, float a, float p) {
    if (p <= 0)
        p = 0.3f;
    float s = ElasticShift(a, p);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * TWO_PI / p) + 1;
}

float InOutElastic(float t, float a, float p) {
    if (p <= 0)
        p = 0.3f * 1.5f;
    float s = ElasticShift(a, p);
    // The halves run over -1..0 and 0..1 and meet at 0.5, where the sine term is -1 before
    // halving.
    t = t * 2 - 1;
    if (t < 0)
        return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * TWO_PI / p));
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * TWO_PI / p) * 0.5f + 1;
}

}  // namespace

float EaseValue(Ease ease, float t, float k, float period) {
    // Some curves only come near their ends, such as InExpo with 1/1024 at t = 0, so both ends are
    // fixed here.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * PI / 2);
        case Ease::OutSine:
            return std::sin(t * PI / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad: {
            t *= 2;
            if (t < 1)
                return 0.5f * t * t;
            // The second half is measured from the middle: t = 0.75 doubles to 1.5, becomes 0.5
            // and gives 0.875.
            t -= 1;
            return -0.5f * (t * (t - 2) - 1);
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            t -= 1;
            return t * t * t + 1;
        }
        case Ease::InOutCubic: {
            t *= 2;
            if (t < 1)
                return 0.5f * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t + 2);
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            t -= 1;
            // An even power loses the sign of t - 1, so this curve is flipped where the cubic and
            // quintic ones just add 1.
            return -(t * t * t * t - 1);
        }
        case Ease::InOutQuart: {
            t *= 2;
            if (t < 1)
                return 0.5f * t * t * t * t;
            t -= 2;
            return -0.5f * (t * t * t * t - 2);
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            t -= 1;
            return t * t * t * t * t + 1;
        }
        case Ease::InOutQuint: {
            t *= 2;
            if (t < 1)
                return 0.5f * t * t * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t * t * t + 2);
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo: {
            t *= 2;
            if (t < 1)
                return 0.5f * std::pow(2.0f, 10 * (t - 1));
            return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
        }
        case Ease::InCirc:
            return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc: {
            t -= 1;
            return std::sqrt(1 - t * t);
        }
        case Ease::InOutCirc: {
            t *= 2;
            if (t < 1)
                return -0.5f * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5f * (std::sqrt(1 - t * t) + 1);
        }
        case Ease::InBack:
            return t * t * ((k + 1) * t - k);
        case Ease::OutBack: {
            t -= 1;
            return t * t * ((k + 1) * t + k) + 1;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the overshoot too; the larger
            // factor keeps it near 10% for the default k.
            float s = k * 1.525f;
            t *= 2;
            if (t < 1)
                return 0.5f * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        }
        case Ease::InElastic:
            // The elastic curves take k as their amplitude, so a caller that leaves it out gets
            // DEFAULT_OVERSHOOT, not 1.
            return InElastic(t, k, period);
        case Ease::OutElastic:
            return OutElastic(t, k, period);
        case Ease::InOutElastic:
            return InOutElastic(t, k, period);
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f)
                return (1 - OutBounce(1 - t * 2)) * 0.5f;
            return OutBounce(t * 2 - 1) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's value, so the order must match its declaration. The unsigned cast
    // turns a negative value into a large one, which also ends up as "?".
    static const char* const names[] = {
        "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
        "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
        "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce",
    };
    auto i = static_cast<unsigned>(ease);
    return i < std::size(names) ? names[i] : "?";
}

}  // namespace engine
