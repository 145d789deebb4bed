/*
 * Compares easing curves with known values: exact ends, the value at one half, the symmetry
 * between In and Out forms, the effect of the elastic parameters and the clamping outside 0 to 1.
 * The table drives the first test, while the others call EaseValue directly.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float atHalf;
    // Back curves read this as their overshoot, elastic ones as their amplitude, which is why the
    // elastic rows set 1 and a period of 0.3. InBack with 1.70158 gives 0.25 × (2.70158 × 0.5 -
    // 1.70158) = -0.0877.
    float amplitude = DEFAULT_OVERSHOOT;
    float period = 0;
};

// Values at one half worked out by hand from Penner's formulas.
const EaseCase CASES[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.29289322f},
    {Ease::OutSine, 0.70710678f},
    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},
    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},
    {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},
    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.13397460f},
    {Ease::OutCirc, 0.86602540f},
    {Ease::InOutCirc, 0.5f},
    {Ease::InBack, -0.08769750f},
    {Ease::OutBack, 1.08769750f},
    {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f, 1, 0.3f},
    {Ease::OutElastic, 1.015625f, 1, 0.3f},
    {Ease::InOutElastic, 0.5f, 1, 0.3f},
    {Ease::InBounce, 0.234375f},
    {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroPassesItsHalfwayValueAndEndsAtOne) {
    for (const EaseCase& c : CASES) {
        SCOPED_TRACE(EaseName(c.ease));
        // The ends must be exact, without tolerance. The plain exponential formula would give
        // 2^-10, about 0.001, at zero, so such curves need their ends treated separately.
        EXPECT_EQ(EaseValue(c.ease, 0, c.amplitude, c.period), 0.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f, c.amplitude, c.period), c.atHalf, 1e-5f);
        EXPECT_EQ(EaseValue(c.ease, 1, c.amplitude, c.period), 1.0f);
    }
}

TEST(Ease, InAndOutCurvesMirrorEachOther) {
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
                             {Ease::InQuart, Ease::OutQuart}, {Ease::InExpo, Ease::OutExpo},
                             {Ease::InSine, Ease::OutSine},   {Ease::InCirc, Ease::OutCirc},
                             {Ease::InBack, Ease::OutBack},   {Ease::InBounce, Ease::OutBounce}};
    for (auto& p : pairs)
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) {
            SCOPED_TRACE(std::string(EaseName(p[0])) + " at " + std::to_string(t));
            // An In curve is its Out curve turned by half a turn. InQuad at 0.3 is 0.09, and
            // OutQuad at 0.7 is 0.91.
            EXPECT_NEAR(EaseValue(p[0], t), 1 - EaseValue(p[1], 1 - t), 1e-5f);
        }
}

TEST(Ease, ElasticAmplitudeAndPeriodShapeTheSwing) {
    // A wider amplitude overshoots further past the end on the first swing.
    float narrow = EaseValue(Ease::OutElastic, 0.1f, 1.0f, 0.3f);
    // By the formula, amplitude 1 gives 1 + 0.5 × sin 30° = 1.25 at this point, while 1.2 gives
    // about 1.54.
    float wide = EaseValue(Ease::OutElastic, 0.1f, 1.2f, 0.3f);
    EXPECT_GT(wide, narrow);
    EXPECT_GT(narrow, 1.0f);
    // A shorter period swings faster: at 0.15 the 0.2 curve has already come back below 1.
    EXPECT_LT(EaseValue(Ease::OutElastic, 0.15f, 1.2f, 0.2f), 1.0f);
    // With period 0.3 the sine's angle is about 2.16, still short of pi and so positive. With 0.2
    // it is about 3.73, past pi, and the swing is negative.
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.15f, 1.2f, 0.3f), 1.0f);
}

TEST(Ease, OutsideTheUnitRangeItClampsToTheEnds) {
    // Back and elastic curves leave the 0 to 1 range on their own, so it is the input that has to
    // be clamped for the ends to come out exactly.
    EXPECT_EQ(EaseValue(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::InElastic, 1.5f), 1.0f);
}
