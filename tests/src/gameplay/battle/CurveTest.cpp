/*
 * Checks that Curve joins its sorted keys with straight lines, holds the end values outside them,
 * and builds its simple shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gameplay/battle/Curve.h"

using Bowsiege::Curve;

TEST(Curve, JoinsKeysWithStraightLinesAndStaysFlatOutsideThem) {
    // Given out of order: the keys are sorted.
    Curve c({{1, 0.5f}, {0.2f, 1}, {0.6f, 0}});
    const std::pair<float, float> expected[] = {{-1, 1},   {0, 1},        {0.2f, 1}, {0.4f, 0.5f},
                                                {0.6f, 0}, {0.8f, 0.25f}, {1, 0.5f}, {3, 0.5f}};
    for (auto [t, value] : expected) EXPECT_NEAR(c.Evaluate(t), value, 1e-6f) << "t = " << t;
    // NaN gives the first key's value, 1 at t = 0.2.
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST(Curve, EmptyConstantAndLinearShapes) {
    EXPECT_EQ(Curve().Evaluate(0.5f), 0);
    EXPECT_EQ(Curve::Constant(3).Evaluate(-2), 3);
    EXPECT_EQ(Curve::Constant(3).Evaluate(0.7f), 3);
    // A quarter of the way from 2 to 4 is 2.5.
    EXPECT_NEAR(Curve::Linear(2, 4).Evaluate(0.25f), 2.5f, 1e-6f);
}
