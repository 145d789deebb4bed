/*
 * Checks the seeded generator against a fixed sequence and its ranges, the global random source
 * for reseeding and range ends, and the noise function for bounds, smoothness and its value at
 * whole coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using namespace engine;

TEST(SubtractiveRandom, SeedZeroGivesTheKnownSequence) {
    SubtractiveRandom r(0);
    std::vector<int> got;
    for (int i = 0; i < 10; ++i) got.push_back(r.Next(0, 100));
    EXPECT_EQ(got, (std::vector<int>{72, 81, 76, 55, 20, 55, 90, 44, 97, 27}));
}

TEST(SubtractiveRandom, SameSeedSameSequenceAndRangesHold) {
    // The list holds both ends of int. The lowest is written as a subtraction because 2147483648
    // does not fit an int, and for the same reason that seed has no positive counterpart.
    const int seeds[] = {1, -1, 42, 161803398, 2147483647, -2147483647 - 1};
    for (int seed : seeds) {
        SubtractiveRandom a(seed), b(seed);
        for (int i = 0; i < 200; ++i) {
            int v = a.Next(-2, 2);
            EXPECT_EQ(v, b.Next(-2, 2)) << seed;
            EXPECT_GE(v, -2);
            EXPECT_LT(v, 2);
            double d = a.NextDouble();
            EXPECT_EQ(d, b.NextDouble());
            EXPECT_GE(d, 0.0);
            EXPECT_LT(d, 1.0);
        }
    }
    SubtractiveRandom wide(3);
    for (int i = 0; i < 100; ++i) {
        // The span is 4000000000, more than an int can hold, so working out the width in int would
        // overflow.
        int v = wide.Next(-2000000000, 2000000000);
        EXPECT_GE(v, -2000000000);
        EXPECT_LT(v, 2000000000);
    }
}

TEST(Random, RangesAndSeeding) {
    Random::InitState(5);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Value());
    Random::InitState(5);
    for (float f : first) EXPECT_EQ(Random::Value(), f) << "seedable for tests";

    // With 2000 draws from three values, missing 0 or 2 by chance is practically impossible, so
    // these flags show that both ends are reached.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3) << "the upper end of an integer range is excluded";
        sawLow |= v == 0;
        sawHigh |= v == 2;
        float f = Random::Range(-1.5f, 1.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 1.5f);
        EXPECT_LE(glm::length(Random::InsideUnitSphere()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Equal ends give that value back, the one case where an integer range returns its upper end.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(PerlinNoise, StaysInUnitRangeAndIsSmooth) {
    // The first sample is taken near (0, 2), not near this point. The comparison still holds
    // because both are lattice points, where the noise is 0.5.
    float last = PerlinNoise(0.0f, 0.0f);
    float minV = 1, maxV = 0;
    for (int i = 1; i < 5000; ++i) {
        float x = i * 0.01f;
        float v = PerlinNoise(x, x + 2);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        EXPECT_LT(std::abs(v - last), 0.05f) << "neighbouring samples stay close";
        last = v;
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);
    }
    EXPECT_LT(minV, 0.35f);
    EXPECT_GT(maxV, 0.65f);
    EXPECT_FLOAT_EQ(PerlinNoise(3, 4), 0.5f) << "integer lattice points are the midpoint";
}
