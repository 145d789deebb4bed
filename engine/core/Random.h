#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The engine's shared generator for game randomness (xorshift128).
class Random {
public:
    static void InitState(uint32_t seed);
    // Both ends included.
    static float Range(float min, float max);
    // The upper end excluded; returns min when max <= min.
    static int Range(int min, int max);
    // In [0, 1], both ends included.
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Quaternion RotationUniform();

private:
    static uint32_t Next();
};

// Knuth's subtractive generator in its common runtime-library form: the same
// seed gives the same sequence on every platform, which the terrain relies on.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int32_t seed);
    // In [0, 2147483647).
    int32_t Next();
    // In [min, max); min when max <= min.
    int32_t Next(int32_t min, int32_t max);
    // In [0, max).
    int32_t Next(int32_t max) { return Next(0, max); }
    // In [0, 1).
    double NextDouble() { return Sample(); }

private:
    int32_t InternalSample();
    double Sample();
    double SampleForLargeRange();

    int32_t seedArray_[56];
    int inext_ = 0;
    int inextp_ = 21;
};

// Classic 2D Perlin noise scaled into [0, 1].
float PerlinNoise(float x, float y);

}  // namespace engine
