/*
 * Feeds pointer presses, moves and releases into the UI and checks which objects are told about
 * them, and in what order. Components placed on the targets append "name:event" strings to one
 * shared log, so a single list shows the sequence across several objects. The first tests cover
 * hit testing, bubbling, hovering and clicks; DragTest adds a drag handler and a known threshold
 * to follow a press as it turns into a drag. Several tests clear the log between steps so that
 * each list holds only the latest step.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ExecuteEvents.h"

namespace ui_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PointerEventsTest : public UiTest {
protected:
    // One log for all recorders of a test, because the order between objects is part of what is
    // checked.
    EventLog log;
    // Makes an image that logs its pointer events. Without a parent the centre is a screen point;
    // with one it is measured from the parent's centre, so (-100, 0) in a panel at (500, 500)
    // means (400, 500).
    Image& Target(const std::string& name, Vector2 centre, Vector2 size,
                  RectTransform* parent = nullptr) {
        Image& image = ImageBox(name, centre, size, parent);
        image.Owner().AddComponent<Recorder>(&log);
        return image;
    }
};

// Front is created later and so lies on top. It spans 500..600 both ways and Back 350..650: the
// first tap is inside both, the second at (420, 420) only inside Back. The exit after the click
// comes from the finger lifting, as a finger does not go on hovering.
TEST_F(PointerEventsTest, TapGoesToTheTopMostRaycastTarget) {
    Target("Back", Vector2(500, 500), Vector2(300, 300));
    Target("Front", Vector2(550, 550), Vector2(100, 100));
    Tap(Vector2(550, 550));
    EXPECT_THAT(log.entries,
                ElementsAre("Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"));
    log.Clear();
    Tap(Vector2(420, 420));
    EXPECT_THAT(log.entries,
                ElementsAre("Back:enter", "Back:down", "Back:up", "Back:click", "Back:exit"));
}

// Glass and Ghost both lie over Back at the tapped point and both have recorders, so any event
// that stopped at them would show up in the log.
TEST_F(PointerEventsTest, GraphicsThatAreNotTargetsOrUnderAGroupThatLetsThroughAreSkipped) {
    Target("Back", Vector2(500, 500), Vector2(300, 300));
    Image& glass = Target("Glass", Vector2(500, 500), Vector2(100, 100));
    glass.SetRaycastTarget(false);
    Image& ghost = Target("Ghost", Vector2(500, 500), Vector2(100, 100));
    ghost.Owner().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Tap(Vector2(500, 500));
    EXPECT_THAT(log.entries,
                ElementsAre("Back:enter", "Back:down", "Back:up", "Back:click", "Back:exit"));
}

// The icon covers the panel at the tapped point and is what gets hit. Having no handler, it passes
// each event up to its parent, which must receive it once.
TEST_F(PointerEventsTest, EventsBubbleUpToTheFirstObjectWithAHandler) {
    Image& panel = Target("Panel", Vector2(500, 500), Vector2(300, 300));
    ImageBox("Icon", Vector2(0), Vector2(50, 50),
             panel.GetRectTransform());  // no handler of its own
    Tap(Vector2(500, 500));
    EXPECT_THAT(log.entries,
                ElementsAre("Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"));
}

TEST_F(PointerEventsTest, SwitchedOffHandlersGetNothing) {
    Image& a = Target("A", Vector2(500, 500), Vector2(100, 100));
    // The image stays a raycast target and is still hit; only the component that would take the
    // events is off.
    a.Owner().GetComponent<Recorder>()->SetEnabled(false);
    Tap(Vector2(500, 500));
    EXPECT_THAT(log.entries, IsEmpty());
}

// Enter and exit both run from the child up to the parent. Moving between two siblings stops at
// the panel they share, which gets neither event.
TEST_F(PointerEventsTest, HoverSendsExitAndEnterOnlyBelowTheCommonParent) {
    Image& panel = Target("Panel", Vector2(500, 500), Vector2(400, 400));
    Target("Left", Vector2(-100, 0), Vector2(100, 100), panel.GetRectTransform());
    Target("Right", Vector2(100, 0), Vector2(100, 100), panel.GetRectTransform());
    // The mouse can hover without a press, so these moves need no Down before them.
    Move(Vector2(400, 500), MOUSE_POINTER_ID);
    EXPECT_THAT(log.entries, ElementsAre("Left:enter", "Panel:enter"));
    log.Clear();
    Move(Vector2(600, 500), MOUSE_POINTER_ID);
    EXPECT_THAT(log.entries, ElementsAre("Left:exit", "Right:enter"))
        << "the panel is still hovered";
    log.Clear();
    Move(Vector2(1000, 1000), MOUSE_POINTER_ID);
    EXPECT_THAT(log.entries, ElementsAre("Right:exit", "Panel:exit"));
}

// The move stays inside A, which spans 450..550, so it adds nothing to the log and the release
// still counts as a click. The exit comes last, after the click.
TEST_F(PointerEventsTest, LiftingAFingerLeavesWhatItTouched) {
    Target("A", Vector2(500, 500), Vector2(100, 100));
    Down(Vector2(500, 500));
    Move(Vector2(510, 500));
    EXPECT_THAT(log.entries, ElementsAre("A:enter", "A:down"));
    Up(Vector2(510, 500));
    EXPECT_THAT(log.entries, ElementsAre("A:enter", "A:down", "A:up", "A:click", "A:exit"));
}

// The up goes to the object that was pressed, although the finger is over B by then. B is only
// entered and left, and neither object gets a click.
TEST_F(PointerEventsTest, ReleasingAwayFromThePressedObjectIsNoClick) {
    Target("A", Vector2(500, 500), Vector2(100, 100));
    Target("B", Vector2(800, 500), Vector2(100, 100));
    Down(Vector2(500, 500));
    Move(Vector2(800, 500));
    Up(Vector2(800, 500));
    EXPECT_THAT(log.entries,
                ElementsAre("A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"));
}

// A 400 × 400 pad that logs drags as well as pointer events, with a threshold of 10 pixels.
class DragTest : public PointerEventsTest {
protected:
    DragRecorder* drag = nullptr;
    RectTransform* pad = nullptr;
    void SetUp() override {
        // The base fixture has to be ready before a target can be created.
        PointerEventsTest::SetUp();
        Image& image = Target("Pad", Vector2(500, 500), Vector2(400, 400));
        pad = image.GetRectTransform();
        drag = &image.Owner().AddComponent<DragRecorder>(&log);
        ui.SetDragThreshold(10);
    }
    // Keeps the pad's drag and click entries in their logged order and drops enter, exit, down and
    // up, so tests about drags need not list them.
    std::vector<std::string> DragEntries() const {
        std::vector<std::string> out;
        for (auto& e : log.entries)
            if (e == "Pad:begin" || e == "Pad:drag" || e == "Pad:end" || e == "Pad:click")
                out.push_back(e);
        return out;
    }
};

TEST_F(DragTest, MovementBelowTheThresholdIsNoDragAndStillAClick) {
    Down(Vector2(500, 500));
    Move(Vector2(509, 500));
    Up(Vector2(509, 500));
    EXPECT_THAT(DragEntries(), ElementsAre("Pad:click"));
}

// The offset (6, 8) has a length of exactly 10, which shows that reaching the threshold is enough.
// That same move sends both begin and the first drag. The last delta runs from the previous move,
// (530 - 506, 520 - 508) = (24, 12), while the press position stays at the original point.
TEST_F(DragTest, MovementPastTheThresholdBeginsADragAndCancelsTheClick) {
    Down(Vector2(500, 500));
    Move(Vector2(506, 508));  // exactly 10 pixels away
    Move(Vector2(530, 520));
    Up(Vector2(530, 520));
    EXPECT_THAT(DragEntries(), ElementsAre("Pad:begin", "Pad:drag", "Pad:drag", "Pad:end"));
    EXPECT_EQ(drag->pressPosition, Vector2(500, 500));
    EXPECT_EQ(drag->lastDelta, Vector2(24, 12));
    EXPECT_EQ(drag->lastPosition, Vector2(530, 520));
}

// The button has no drag handler, so the drag goes to the pad above it. At x 540 the finger is
// still over the button, which ends at 550: without the drag, the release would have been a click.
// The button gets its up between begin and the first drag, and no second one on release.
TEST_F(DragTest, PressedObjectGetsItsUpWhenTheDragTakesOver) {
    Target("Button", Vector2(0), Vector2(100, 100), pad);
    Down(Vector2(500, 500));
    Move(Vector2(540, 500));
    EXPECT_THAT(log.entries, ElementsAre("Button:enter", "Pad:enter", "Button:down", "Pad:begin",
                                         "Button:up", "Pad:drag"));
    log.Clear();
    Up(Vector2(540, 500));
    EXPECT_THAT(log.entries, ElementsAre("Pad:end", "Button:exit", "Pad:exit"))
        << "no click after a drag";
}

// The UI updates one record for the whole press, so a kept pointer sees later moves. On release
// the UI forgets the record, and the shared ownership taken here keeps it alive with its last
// values.
TEST_F(DragTest, RecordOfAPressIsUpdatedInPlaceAndCanBeKept) {
    Down(Vector2(500, 500));
    PointerEventData* live = ui.FindPointerData(0);
    ASSERT_NE(live, nullptr);
    std::shared_ptr<PointerEventData> kept = live->shared_from_this();
    Move(Vector2(560, 500));
    EXPECT_EQ(kept->position, Vector2(560, 500));
    EXPECT_EQ(kept->pressPosition, Vector2(500, 500));
    Up(Vector2(560, 500));
    EXPECT_EQ(ui.FindPointerData(0), nullptr);
    EXPECT_EQ(kept->position, Vector2(560, 500)) << "still readable after the finger lifted";
}

// A widget that forwards its drags to another handler, the way a card in a
// scroll list hands swipes to the list.
class Forwarder : public Cloneable<Forwarder>,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    // The target is not owned and has to be set before a drag arrives, as the handlers use it
    // unchecked.
    explicit Forwarder(DragRecorder* to = nullptr) : to_(to) {}
    void OnBeginDrag(PointerEventData& e) override { to_->OnBeginDrag(e); }
    void OnDrag(PointerEventData& e) override { to_->OnDrag(e); }
    void OnEndDrag(PointerEventData& e) override { to_->OnEndDrag(e); }

private:
    DragRecorder* to_;
};

// The card is hit first and has drag handlers of its own, so the search ends there. The pad hears
// of the drag only through the forwarder, hence one begin and not two.
TEST_F(DragTest, ChildDragHandlerTakesTheDragAndMayForwardIt) {
    Image& card = ImageBox("Card", Vector2(0), Vector2(100, 100), pad);
    card.Owner().AddComponent<Forwarder>(drag);
    Down(Vector2(500, 500));
    Move(Vector2(500, 540));
    Up(Vector2(500, 540));
    EXPECT_THAT(DragEntries(), ElementsAre("Pad:begin", "Pad:drag", "Pad:end"));
    EXPECT_EQ(drag->lastPosition, Vector2(500, 540));
}

// The pressed object is gone before the move and the release arrive, so both have to cope with a
// press whose target no longer exists. The final raycast confirms that nothing is left to hit at
// that point.
TEST_F(PointerEventsTest, HandlerThatDestroysItsObjectMidEventIsSafe) {
    class SelfDestruct : public Cloneable<SelfDestruct>, public IPointerDownHandler {
    public:
        // Destroys the object at once, including this component, so nothing may follow this call
        // in the handler.
        void OnPointerDown(PointerEventData&) override { GetWorld().DestroyImmediate(Owner()); }
    };
    Image& a = ImageBox("A", Vector2(500, 500), Vector2(100, 100));
    a.Owner().AddComponent<SelfDestruct>();
    Down(Vector2(500, 500));
    Move(Vector2(560, 500));
    Up(Vector2(560, 500));
    EXPECT_FALSE(ui.Raycast(Vector2(500, 500)).gameObject);
}

}  // namespace
}  // namespace ui_testing
