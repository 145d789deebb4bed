/*
 * Checks how dropping squad cards on a point changes both the point and the card collection: an
 * empty point takes the card, equal levels merge, and unequal levels leave both as they were.
 * Cards enter the collection first, and the same shared pointers then serve to check identity.
 */
#include "meta/SquadPoint.h"

#include "meta/SquadType.h"
#include "support/HeadlessWorld.h"

using namespace Bowsiege;

namespace {

class SquadPoints : public testing_support::HeadlessWorld {
protected:
    SquadType archers, knights;
    CardsCollection collection;
    SquadPoint* point = nullptr;
    void SetUp() override {
        archers.squadName = "Archers";
        knights.squadName = "Knights";
        point = &Make("point").AddComponent<SquadPoint>();
    }
    // The caller shares ownership with the collection, so a test can still inspect a card after it
    // has left.
    SquadCardPtr Add(const SquadType& type, int level = 0) {
        auto card = std::make_shared<SquadCard>(&type);
        card->SetLevel(level);
        collection.AddCard(card);
        return card;
    }
};

}  // namespace

TEST_F(SquadPoints, EmptyPointTakesTheCardOutOfTheCollection) {
    auto card = Add(archers);
    Add(archers);
    point->AddCard(card, collection);
    EXPECT_EQ(point->Card(), card);
    EXPECT_EQ(collection.Cards().size(), 1u);
}

TEST_F(SquadPoints, EqualLevelsMergeIntoTheSecondCardsType) {
    auto first = Add(archers);
    auto second = Add(knights);
    point->AddCard(first, collection);
    // Both cards are level 0, so the merge yields level 1.
    point->AddCard(second, collection);
    ASSERT_TRUE(point->Card());
    EXPECT_EQ(point->Card()->Level(), 1);
    EXPECT_EQ(point->Card()->GetSquadType(), &knights);
    EXPECT_TRUE(collection.Cards().empty());
    EXPECT_EQ(second->Level(), 0) << "the dropped card itself is not changed";
}

TEST_F(SquadPoints, DifferentLevelsChangeNothing) {
    auto high = Add(archers, 1);
    auto low = Add(archers, 0);
    point->AddCard(high, collection);
    point->AddCard(low, collection);
    EXPECT_EQ(point->Card(), high);
    ASSERT_EQ(collection.Cards().size(), 1u);
    EXPECT_EQ(collection.Cards()[0], low);
}

TEST_F(SquadPoints, RemoveCardTakesThatObjectNotAnEqualOne) {
    auto a = Add(archers);
    auto b = Add(archers);
    // Both cards match in type and level; removing the first match by value would take a and leave
    // b.
    collection.RemoveCard(b);
    ASSERT_EQ(collection.Cards().size(), 1u);
    EXPECT_EQ(collection.Cards()[0], a);
}
