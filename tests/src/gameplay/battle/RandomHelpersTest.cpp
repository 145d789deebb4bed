/*
 * Pins down the battle's random helpers in two ways. A scripted generator, passed in as an
 * argument, records the draws and so fixes their exact order and ranges. The real generators are
 * judged by statistics, by permutation and by repeating after the same seed. Shuffles that are
 * given no generator draw from state shared through BattleRandom, so these tests seed it first and
 * do not depend on the order in which tests run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <string>
#include <vector>

#include "gameplay/battle/BattleRandom.h"
#include "gameplay/battle/ListUtils.h"
#include "gameplay/battle/RandomExtensions.h"

using namespace Bowsiege;

namespace {

// Hands out scripted values and notes what was asked of it.
class ScriptedRandom {
public:
    // Calling front() on an empty deque is undefined, so a test queues at least as many values as
    // the helper will draw.
    std::deque<double> doubles;
    std::deque<int32_t> ints;
    std::vector<int32_t> nextMaxima;
    int doublesDrawn = 0;

    double NextDouble() {
        ++doublesDrawn;
        double d = doubles.front();
        doubles.pop_front();
        return d;
    }
    int32_t Next(int32_t max) {
        nextMaxima.push_back(max);
        int32_t k = ints.front();
        ints.pop_front();
        return k;
    }
};

}  // namespace

TEST(NextGaussian, DrawsU1ThenU2IntoTheSineBranchOfBoxMuller) {
    ScriptedRandom r;
    r.doubles = {0.25, 0.1};
    double value = RandomExtensions::NextGaussian(r, 3.0, 2.0);
    EXPECT_EQ(r.doublesDrawn, 2);
    const double pi = 3.14159265358979323846;
    // √(−2 ln 0.25) is about 1.665 and sin(0.2π) about 0.588, which puts the value near 4.96; the
    // swapped order would give about 7.29.
    EXPECT_DOUBLE_EQ(value, 3.0 + std::sqrt(-2 * std::log(0.25)) * std::sin(2 * pi * 0.1) * 2.0);
    // The other order would give mu + √(−2 ln 0.1) × sin(0.5π) × sigma.
    EXPECT_GT(std::abs(value - (3.0 + std::sqrt(-2 * std::log(0.1)) * 2.0)), 1);
}

TEST(NextGaussian, HasTheAskedMeanAndSpread) {
    engine::SubtractiveRandom r(2024);
    const int count = 20000;
    double sum = 0, squares = 0;
    for (int i = 0; i < count; ++i) {
        double v = RandomExtensions::NextGaussian(r, -4.0, 0.5);
        sum += v;
        squares += v * v;
    }
    double mean = sum / count;
    // The standard error of the mean is 0.5 / √20000, about 0.0035, so 0.02 leaves more than five
    // of them.
    EXPECT_NEAR(mean, -4.0, 0.02);
    EXPECT_NEAR(std::sqrt(squares / count - mean * mean), 0.5, 0.02);
}

TEST(Shuffle, ListsOfNoneOrOneItemDrawNothing) {
    ScriptedRandom r;
    std::vector<int> none;
    std::vector<std::string> one{"archer"};
    ListUtils::Shuffle(none, r);
    ListUtils::Shuffle(one, r);
    EXPECT_TRUE(r.nextMaxima.empty());
    EXPECT_EQ(one, std::vector<std::string>{"archer"});
}

TEST(Shuffle, SwapsFromTheEndWithAUniformPickBelowEachCount) {
    ScriptedRandom r;
    r.ints = {0, 1, 0};
    std::vector<char> list{'a', 'b', 'c', 'd'};
    ListUtils::Shuffle(list, r);
    // Four items take three draws: once a single item is left it has nothing to swap with, so
    // Next(1) is not asked.
    EXPECT_EQ(r.nextMaxima, (std::vector<int32_t>{4, 3, 2}));
    // swap(0, 3) → d b c a; swap(1, 2) → d c b a; swap(0, 1) → c d b a.
    EXPECT_EQ(list, (std::vector<char>{'c', 'd', 'b', 'a'}));
}

TEST(Shuffle, TheSharedGeneratorGivesPermutationsThatASeedRepeats) {
    std::vector<int> original(50);
    std::iota(original.begin(), original.end(), 0);

    BattleRandom::Seed(77);
    std::vector<int> first = original;
    ListUtils::Shuffle(first);
    std::vector<int> second = original;
    ListUtils::Shuffle(second);

    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), original.begin()));
    EXPECT_TRUE(std::is_permutation(second.begin(), second.end(), original.begin()));
    EXPECT_NE(first, original);
    EXPECT_NE(first, second);

    BattleRandom::Seed(77);
    std::vector<int> again = original;
    ListUtils::Shuffle(again);
    EXPECT_EQ(again, first);
}

TEST(Shuffle, EveryItemCanEndAnywhere) {
    BattleRandom::Seed(5);
    // Indexed by item first, then by the place where it landed.
    int seen[4][4] = {};
    for (int round = 0; round < 400; ++round) {
        std::vector<int> list{0, 1, 2, 3};
        ListUtils::Shuffle(list);
        for (int at = 0; at < 4; ++at) ++seen[list[at]][at];
    }
    // The count's standard deviation is √(400 × 0.25 × 0.75), about 8.7, so 60 lies over four of
    // them below the mean.
    for (auto& item : seen)
        for (int count : item) EXPECT_GT(count, 60);  // 100 expected for each
}

TEST(BattleRandom, SeedRestartsMissesAndShufflesOnSequencesOfTheirOwn) {
    BattleRandom::Seed(1234);
    std::vector<double> misses, shuffles;
    // The draws alternate on purpose: if both came from one sequence, the misses would get every
    // second value and fail to match the reference.
    for (int i = 0; i < 3; ++i) {
        misses.push_back(BattleRandom::Misses().NextDouble());
        shuffles.push_back(BattleRandom::Shuffles().NextDouble());
    }
    EXPECT_NE(misses, shuffles);
    engine::SubtractiveRandom reference(1234);
    for (double m : misses) EXPECT_EQ(m, reference.NextDouble());

    BattleRandom::Seed(1234);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BattleRandom::Misses().NextDouble(), misses[i]);
        EXPECT_EQ(BattleRandom::Shuffles().NextDouble(), shuffles[i]);
    }
}
