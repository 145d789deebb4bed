/*
 * Checks how cards of equal level merge into a card one level higher. The tests build cards from
 * lists of levels, pass them to TryMerge() as a vector or one by one, and look at the levels, tags
 * and identity of what comes out. A false result comes with an empty output if no group is large
 * enough, but with the input cards if there are fewer than required.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mechanics_merge/Merge.h"

using Vantrel::IMergeCard;
using Vantrel::Merge;

namespace {

// Clone() copies the tag along with the level, so a merged card reveals which card it came from.
struct TestCard : IMergeCard {
    TestCard(int level, std::string tag) : level(level), tag(std::move(tag)) {}
    int level;
    std::string tag;
    int Level() const override { return level; }
    void SetLevel(int l) override { level = l; }
    std::shared_ptr<IMergeCard> Clone() const override { return std::make_shared<TestCard>(*this); }
};
using Card = std::shared_ptr<TestCard>;

// Tags follow the position: the first card is "c0", the next "c1".
std::vector<Card> Cards(std::initializer_list<int> levels) {
    std::vector<Card> out;
    int i = 0;
    for (int l : levels) out.push_back(std::make_shared<TestCard>(l, "c" + std::to_string(i++)));
    return out;
}

std::vector<int> Levels(const std::vector<Card>& cards) {
    std::vector<int> out;
    for (auto& c : cards) out.push_back(c->level);
    return out;
}

}  // namespace

TEST(Merge, GroupsOfEqualLevelBecomeOneCardAboveHighestFirst) {
    struct Case {
        std::initializer_list<int> levels;
        int required;
        bool merged;
        std::vector<int> result;
    };
    // In the first case two 0s make a 1, the third 0 is dropped and the two 1s make a 2. The new 1
    // is not merged further, just as four 0s end as two 1s. The last case shows that equal cards
    // need not be adjacent.
    const Case cases[] = {
        {{0, 0, 0, 1, 1}, 2, true, {2, 1}},
        {{2, 2, 2, 2, 2}, 3, true, {3}},
        {{0, 1, 2}, 2, false, {}},
        {{0, 0, 0, 0}, 2, true, {1, 1}},
        {{1, 0, 1, 0}, 2, true, {2, 1}},
    };
    for (const Case& c : cases) {
        auto input = Cards(c.levels);
        std::vector<Card> merged;
        EXPECT_EQ(Merge::TryMerge(input, c.required, merged), c.merged);
        EXPECT_EQ(Levels(merged), c.result);
        EXPECT_EQ(Levels(input), std::vector<int>(c.levels)) << "the input never changes";
        for (auto& m : merged)
            for (auto& in : input) EXPECT_NE(m, in) << "merged cards are new cards";
    }
}

TEST(Merge, TooFewCardsGiveBackACopyOfTheInput) {
    auto input = Cards({4});
    std::vector<Card> merged;
    EXPECT_FALSE(Merge::TryMerge(input, 2, merged));
    ASSERT_EQ(merged.size(), 1u);
    // Pointers are compared: the vector is a copy, but the card in it is the same object.
    EXPECT_EQ(merged[0], input[0]);
}

TEST(Merge, MergedCardIsACloneOfTheCardThatCompletedTheRun) {
    auto a = std::make_shared<TestCard>(0, "first");
    auto b = std::make_shared<TestCard>(0, "second");
    std::vector<Card> merged;
    EXPECT_TRUE(Merge::TryMerge(2, merged, a, b));
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0]->tag, "second");
    EXPECT_EQ(merged[0]->level, 1);
    // The level is raised on the clone, so the source card keeps its own.
    EXPECT_EQ(b->level, 0);
}
