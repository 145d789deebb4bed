/*
 * Supplies repeatable pseudo-random values and noise. The Random functions share one process-wide
 * state that Next advances, so each draw shifts what later callers get. A SubtractiveRandom keeps
 * its own table, filled from the seed and advanced by InternalSample, so instances do not disturb
 * each other. PerlinNoise keeps no state and depends only on its arguments.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

// ---- Random ------------------------------------------------------------------

namespace {
uint32_t state[4] = {123456789u, 362436069u, 521288629u, 88675123u};
}  // namespace

void Random::InitState(uint32_t seed) {
    // The same seeding as the engine we model our API on: an LCG fills the state.
    state[0] = seed;
    // The added 1 keeps the state from being all zeros, where Next would stay at 0: seed 0 gives
    // 0, 1, 1812433254 and so on.
    state[1] = state[0] * 1812433253u + 1;
    state[2] = state[1] * 1812433253u + 1;
    state[3] = state[2] * 1812433253u + 1;
}

uint32_t Random::Next() {
    uint32_t t = state[0] ^ (state[0] << 11);
    state[0] = state[1];
    state[1] = state[2];
    state[2] = state[3];
    state[3] = state[3] ^ (state[3] >> 19) ^ t ^ (t >> 8);
    return state[3];
}

// A float holds 23 bits exactly, so a draw of 0x7FFFFF gives exactly 1 and the upper end is
// reachable.
float Random::Value() { return float(Next() & 0x7FFFFF) / float(0x7FFFFF); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The difference is taken in 64 bits because it can exceed int. Range(-2, 3) has span 5, so a
    // draw of 13 leaves 3 and returns 1.
    uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(Next() % span));
}

Vector3 Random::InsideUnitSphere() {
    // Rejecting points outside the sphere keeps the density even; about 52% pass, so the number of
    // draws varies between calls.
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quaternion Random::RotationUniform() {
    for (;;) {
        Vector4 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        float l = glm::dot(v, v);
        // The lower bound rejects vectors too short to normalize accurately; the quaternion takes
        // w first.
        if (l > 1e-4f && l <= 1.0f) return glm::normalize(Quaternion(v.w, v.x, v.y, v.z));
    }
}

// ---- SubtractiveRandom -------------------------------------------------------

namespace {
constexpr int32_t MBIG = std::numeric_limits<int32_t>::max();
constexpr int32_t MSEED = 161803398;

// The reference arithmetic wraps on overflow; do the same without undefined behaviour.
int32_t WrappingSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    // The minimum has no positive counterpart for std::abs. A seed and its negative give the same
    // sequence.
    int32_t subtraction = seed == std::numeric_limits<int32_t>::min() ? MBIG : std::abs(seed);
    int32_t mj = MSEED - subtraction;
    seedArray_[0] = 0;
    seedArray_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so ii visits slots 1 to 54 once each, starting 21, 42, 8.
        int ii = (21 * i) % 55;
        seedArray_[ii] = mk;
        mk = WrappingSub(mj, mk);
        if (mk < 0) mk += MBIG;
        mj = seedArray_[ii];
    }
    for (int k = 1; k < 5; ++k)
        for (int i = 1; i < 56; ++i) {
            seedArray_[i] = WrappingSub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
            if (seedArray_[i] < 0) seedArray_[i] += MBIG;
        }
}

// Subtracts two entries that sit 21 slots apart on the ring of slots 1 to 55 and stores the result
// over the first; wrapping skips slot 0.
int32_t SubtractiveRandom::InternalSample() {
    int locINext = inext_ + 1;
    int locINextp = inextp_ + 1;
    if (locINext >= 56) locINext = 1;
    if (locINextp >= 56) locINextp = 1;
    int32_t ret = WrappingSub(seedArray_[locINext], seedArray_[locINextp]);
    // MBIG itself is lowered by one so that Sample stays below 1.
    if (ret == MBIG) --ret;
    if (ret < 0) ret += MBIG;
    seedArray_[locINext] = ret;
    inext_ = locINext;
    inextp_ = locINextp;
    return ret;
}

double SubtractiveRandom::Sample() { return InternalSample() * (1.0 / MBIG); }

double SubtractiveRandom::SampleForLargeRange() {
    int32_t result = InternalSample();
    bool negative = InternalSample() % 2 == 0;
    double d = negative ? -double(result) : double(result);
    // Shifts the range from -(MBIG - 1)..MBIG - 1 to 0..2 * MBIG - 2; dividing by one more than
    // that maximum keeps the result below 1.
    d += MBIG - 1.0;
    d /= 2.0 * MBIG - 1.0;
    return d;
}

int32_t SubtractiveRandom::Next() { return InternalSample(); }

int32_t SubtractiveRandom::Next(int32_t min, int32_t max) {
    if (max <= min) return min;
    int64_t range = int64_t(max) - min;
    // Truncating before adding min keeps negative ranges even: Next(-5, 5) with a sample of 0.73
    // turns 7.3 into 7 and returns 2.
    if (range <= MBIG) return int32_t(int64_t(Sample() * double(range)) + min);
    return int32_t(int64_t(SampleForLargeRange() * double(range)) + min);
}

// ---- Perlin noise ------------------------------------------------------------

namespace {
// Ken Perlin's reference permutation.
constexpr unsigned char PERMUTATION[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Perm(int i) { return PERMUTATION[i & 255]; }
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
}  // namespace

float PerlinNoise(float x, float y) {
    float fx = std::floor(x), fy = std::floor(y);
    // Masking wraps the lattice every 256 units, negatives included: x = -0.25 has floor -1, cell
    // 255 and fraction 0.75.
    int xi = int(int64_t(fx) & 255), yi = int(int64_t(fy) & 255);
    x -= fx;
    y -= fy;
    float u = Fade(x), v = Fade(y);
    int aa = Perm(Perm(xi) + yi), ab = Perm(Perm(xi) + yi + 1);
    int ba = Perm(Perm(xi + 1) + yi), bb = Perm(Perm(xi + 1) + yi + 1);
    // At whole-number coordinates the fractions and weights are 0, so the final result is 0.5.
    float n0 = std::lerp(Grad(aa, x, y), Grad(ba, x - 1, y), u);
    float n1 = std::lerp(Grad(ab, x, y - 1), Grad(bb, x - 1, y - 1), u);
    float n = std::lerp(n0, n1, v);
    // Gradients of unit length along the axes keep |n| below 1.
    return std::clamp((n + 1.0f) * 0.5f, 0.0f, 1.0f);
}

}  // namespace engine
