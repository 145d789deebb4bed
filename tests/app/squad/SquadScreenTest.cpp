/*
 * Drives the squad screen with one simulated finger and checks when a card lifts out of the
 * scrolling panel, where it goes when dropped and what that does to the collection. Down, MoveTo
 * and Up each run frames after the input, so the screen has reacted by the time they return.
 * Results are read in three places that must agree: the card widgets in the panel, the squad
 * points and the tester's collection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Sandboxes.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "meta_ui/UIDragOutScroll.h"
#include "meta_ui/UIMainScreen.h"
#include "meta_ui/UISquadCard.h"
#include "meta_ui/UISquadTester.h"
#include "support/HeadlessWorld.h"

namespace {

using namespace engine;
using namespace Bowsiege;

// The squad sandbox on the null renderer, on a 1080 × 1920 screen (one
// interface unit per pixel), driven by a simulated finger.
class SquadScreen : public testing_support::HeadlessWorld {
protected:
    InputSystem* input = nullptr;
    UIMainScreen* screen = nullptr;
    UISquadCardsPanel* panel = nullptr;
    UISquadTester* tester = nullptr;
    int lifts = 0;  // cards the panel reported as lifted out

    void SetUp() override {
        world.System<RenderSystem>().SetScreenSize(1080, 1920);
        input = &world.System<InputSystem>();
        input->SetScreenSize(1080, 1920);
        world.RegisterScene(0, "squad", bowsiege::Sandboxes::Find("squad")->build);
        world.LoadSceneNow(0);
        // These frames let the tester fill the panel, so the lookups below and the tests find the
        // cards in place.
        Frames(2);
        screen = world.FindObjectOfType<UIMainScreen>();
        panel = world.FindObjectOfType<UISquadCardsPanel>();
        tester = world.FindObjectOfType<UISquadTester>();
        ASSERT_TRUE(screen && panel && tester);
        panel->OnCardDraggedOut += [this](UISquadCard*) { ++lifts; };
    }

    std::vector<UISquadCard*> Cards() const { return panel->SpawnedCards(); }
    // In screen pixels, the same space as the pointer, so a result can be passed straight to Down
    // or MoveTo.
    static Vector2 Centre(const Component& c) { return RectTransform::Of(c.Owner())->ScreenRect().Center(); }
    Vector2 Marker(size_t i) const { return Centre(*screen->SquadPoints().at(i)); }
    SquadPoint& Point(size_t i) const { return *screen->SquadPoints().at(i)->Point(); }

    void Down(Vector2 p) {
        input->PointerDown(0, p);
        Frames(1);
    }
    // Moves in equal steps with a frame after each, so the screen sees a drag and not a jump: 300
    // pixels in 4 steps are 75 a frame. It starts from the finger's present position; with no
    // finger down, all steps are at the target.
    void MoveTo(Vector2 to, int steps = 6) {
        Vector2 from = input->Pointers().empty() ? to : input->Pointers().front().position;
        for (int i = 1; i <= steps; ++i) {
            input->PointerMove(0, from + (to - from) * (float(i) / steps));
            Frames(1);
        }
    }
    void Up(Vector2 p) {
        input->PointerUp(0, p);
        Frames(1);
    }
    // Presses the card and holds still past the hold and the 0.25 s lift.
    UISquadCard& HoldToLift(size_t index) {
        UISquadCard& card = *Cards().at(index);
        Down(Centre(card));
        // Less the 0.25 s of the lift, this leaves up to 0.35 s for the hold itself.
        Seconds(0.6);
        return card;
    }
    static bool Lifted(const UISquadCard& card) {
        return card.Owner().GetComponent<UIDragOutScroll>()->DraggingSlot();
    }
};

}  // namespace

TEST_F(SquadScreen, PanelShowsTenLevelOneCardsOfTheTestersType) {
    auto cards = Cards();
    ASSERT_EQ(cards.size(), 10u);
    for (UISquadCard* card : cards) {
        EXPECT_EQ(card->nameLabel->GetText(), "Archers");
        EXPECT_EQ(card->levelLabel->GetText(), "1");
        EXPECT_NE(card->iconImage->GetSprite(), nullptr);
    }
    ASSERT_EQ(screen->SquadPoints().size(), 4u);
    EXPECT_LT(Marker(0).x, Marker(1).x) << "markers sit over the row of points, left to right";
}

TEST_F(SquadScreen, HoldingStillLiftsTheCardWhichFollowsTheFingerAndDropsOnAPoint) {
    UISquadCard& card = HoldToLift(1);
    ASSERT_TRUE(Lifted(card));
    EXPECT_EQ(lifts, 1);
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 1.2f, 1e-4f);
    EXPECT_EQ(card.GetTransform().Parent(), &panel->GetTransform()) << "out of the content, at the scroll view's level";
    EXPECT_EQ(screen->DraggedOutCard(), &card);

    // Kept before the drop, because the panel is rebuilt afterwards and the widget should not be
    // asked then.
    SquadCardPtr dragged = card.Card();
    MoveTo(Marker(2));
    EXPECT_NEAR(glm::distance(Vector2(card.GetTransform().Position()), Marker(2)), 0, 1.0f) << "follows the finger";
    EXPECT_EQ(screen->SelectedPoint(), screen->SquadPoints()[2].Get());
    Up(Marker(2));

    // The point must hold the very card that was dragged, not just one of the same type.
    EXPECT_EQ(Point(2).Card(), dragged);
    EXPECT_EQ(tester->Collection().Cards().size(), 9u);
    // The collection has already given up the card here; the panel gets one more frame to rebuild.
    Frames(1);
    EXPECT_EQ(Cards().size(), 9u) << "the panel is rebuilt without the card";
    EXPECT_EQ(screen->DraggedOutCard(), nullptr);
}

TEST_F(SquadScreen, DropOnNoMarkerReturnsTheCardToItsPlace) {
    UISquadCard& card = HoldToLift(3);
    ASSERT_TRUE(Lifted(card));
    RectTransform& content = *panel->layout;
    MoveTo(Vector2(540, 1500));
    Up(Vector2(540, 1500));
    EXPECT_EQ(card.GetTransform().Parent(), &content.GetTransform());
    // Index 3 is where the card was picked up, so it went back between its old neighbours and not
    // to the end of the row.
    EXPECT_EQ(card.GetTransform().GetSiblingIndex(), 3);
    EXPECT_FALSE(Lifted(card));
    // Half way through the scaling the card must still be larger than 1; the 0.15 s that follow
    // take it past the end.
    Seconds(0.1);
    EXPECT_GT(card.GetTransform().LocalScale().x, 1.0f) << "scales back over 0.2 s";
    Seconds(0.15);
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(tester->Collection().Cards().size(), 10u);
    for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(Point(i).Card());
}

TEST_F(SquadScreen, LiftedAndLetGoWithoutMovingGoesBackToo) {
    UISquadCard& card = HoldToLift(0);
    ASSERT_TRUE(Lifted(card));
    // There is no MoveTo here: the lift alone, without any drag, must also be undone by the
    // release.
    Up(Centre(card));
    EXPECT_FALSE(Lifted(card));
    EXPECT_EQ(card.GetTransform().Parent(), &panel->layout->GetTransform());
}

TEST_F(SquadScreen, ReleasingBeforeTheHoldEndsNeverLifts) {
    UISquadCard& card = *Cards().at(0);
    Down(Centre(card));
    // Shorter than the hold. The half second after the release would expose a hold timer that was
    // left running.
    Seconds(0.2);
    Up(Centre(card));
    Seconds(0.5);
    EXPECT_EQ(lifts, 0);
    EXPECT_FALSE(Lifted(card));
    EXPECT_EQ(card.GetTransform().Parent(), &panel->layout->GetTransform());
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 1.0f, 1e-6f);
}

TEST_F(SquadScreen, TheHoldRunsOnRealTime) {
    // At this scale the 0.6 s of HoldToLift are only 0.012 s of game time, so a hold counted in
    // game time would never finish.
    Time::SetTimeScale(0.02f);
    UISquadCard& card = HoldToLift(0);
    EXPECT_TRUE(Lifted(card));
}

TEST_F(SquadScreen, ASwipeScrollsThePanelAndLeavesTheCardsInIt) {
    UISquadCard& card = *Cards().at(2);
    Vector2 start = Centre(card);
    float before = panel->layout->AnchoredPosition().x;
    Down(start);
    MoveTo(start - Vector2(300, 0), 4);
    Seconds(0.4);  // the finger stays pressed past the hold, far from where it landed
    Up(start - Vector2(300, 0));
    // The finger moved 300 pixels, but 100 are enough here, so the test does not depend on how
    // much of the swipe is used up before scrolling starts.
    EXPECT_LT(panel->layout->AnchoredPosition().x, before - 100) << "the content moved left";
    EXPECT_EQ(lifts, 0) << "a swipe that moved away never lifts the card";
    EXPECT_FALSE(Lifted(card));
    EXPECT_EQ(screen->DraggedOutCard(), nullptr);
    EXPECT_EQ(card.GetTransform().Parent(), &panel->layout->GetTransform());
}

TEST_F(SquadScreen, TwoLevelOneCardsMergeOnOnePoint) {
    // The first round puts a card on the empty point, the second merges another into it. Index 0
    // is a different card each time, since the panel is rebuilt in between.
    for (int round = 0; round < 2; ++round) {
        HoldToLift(0);
        MoveTo(Marker(1));
        Up(Marker(1));
        Frames(1);
    }
    ASSERT_TRUE(Point(1).Card());
    // Level() counts from 0: two cards of level 0, labelled "1" in the panel, have become one of
    // level 1. Both left the collection, hence 10 - 2 = 8.
    EXPECT_EQ(Point(1).Card()->Level(), 1);
    EXPECT_EQ(tester->Collection().Cards().size(), 8u);
    EXPECT_EQ(Cards().size(), 8u);
}

TEST_F(SquadScreen, ALevelOneCardOnALevelTwoPointChangesNothing) {
    auto strong = std::make_shared<SquadCard>(tester->baseType.Get());
    strong->SetLevel(1);
    // The strong card is placed with a collection of its own, so the tester's still has its ten
    // cards when the drag starts.
    CardsCollection elsewhere;
    Point(0).AddCard(strong, elsewhere);
    HoldToLift(0);
    MoveTo(Marker(0));
    Up(Marker(0));
    Frames(1);
    // The point keeps its card, and the refused one is back in the panel, which still shows ten.
    EXPECT_EQ(Point(0).Card(), strong);
    EXPECT_EQ(Cards().size(), 10u);
}

TEST_F(SquadScreen, AFingerThatWanderedFarButStayedOnTheCardDoesNotLiftIt) {
    UISquadCard& card = *Cards().at(1);
    Vector2 start = Centre(card);
    Down(start);
    MoveTo(start + Vector2(0, 80), 3);  // the row scrolls sideways only, so the card stays put
    // As long as HoldToLift waits, so the movement beforehand is the only reason for the card to
    // stay down.
    Seconds(0.6);
    EXPECT_EQ(lifts, 0);
    EXPECT_FALSE(Lifted(card));
    Up(start + Vector2(0, 80));
    EXPECT_EQ(card.GetTransform().Parent(), &panel->layout->GetTransform());
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 1.0f, 1e-6f);
}
