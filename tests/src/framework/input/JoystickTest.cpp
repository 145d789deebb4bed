/*
 * Sends pointer drags over a 1080-pixel-wide screen and checks how they become input values and
 * how a floating joystick shows them. Pointer events go through the UI to a full-screen panel,
 * which divides the movement by the screen width and publishes it, first to its receiver and then
 * to its listeners, the joystick among them. The second fixture extends the first by placing a
 * joystick on the same canvas, so the panel must be set up before it. Frames run between pointer
 * events, since the UI handles them per frame.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "src/framework/input/InputPanel.h"
#include "src/framework/input/Joystick.h"
#include "support/HeadlessWorld.h"

namespace {

using namespace engine;
using ::testing::ElementsAre;
using Vantrel::FloatingJoystick;
using Vantrel::InputPanel;

// A 1080-pixel-wide portrait screen with a full-screen drag panel.
class DragInputTest : public testing_support::HeadlessWorld {
protected:
    InputSystem& input = world.System<InputSystem>();
    UiSystem& ui = world.System<UiSystem>();
    RectTransform* canvasRect = nullptr;
    InputPanel* panel = nullptr;
    // One log shared by receiver and listeners, so that a single list shows the order between
    // them.
    std::vector<std::string> log;

    void SetUp() override {
        input.SetScreenSize(1080, 1920);
        // With no threshold, a movement of one pixel is enough to begin a drag, which the Drag
        // helper relies on.
        ui.SetDragThreshold(0);
        canvasRect = &CreateUiObject("Canvas");
        canvasRect->Owner().AddComponent<Canvas>();
        canvasRect->Owner().AddComponent<CanvasScaler>();
        RectTransform& panelRect = CreateUiObject("Drag Panel", *canvasRect);
        panelRect.Stretch();
        // The image is invisible at alpha 0, yet drags still have to reach the panel through it.
        panelRect.Owner().AddComponent<Image>().SetColor(Color(0, 0, 0, 0));
        panel = &panelRect.Owner().AddComponent<InputPanel>();
        Frames(1);
    }

    // Presses at `from`, starts the drag one pixel on, then moves by `by`.
    void Drag(Vector2 from, Vector2 by, bool release = true) {
        // Every step gets its own frame, so the drag begins at a known point, one pixel above
        // `from`, and the whole of `by` is measured from there. Without release the pointer stays
        // down, and the caller can look at the state in mid-drag.
        input.PointerDown(0, from);
        Frames(1);
        input.PointerMove(0, from + Vector2(0, 1));
        Frames(1);
        input.PointerMove(0, from + Vector2(0, 1) + by);
        Frames(1);
        if (release)
            Release(from + Vector2(0, 1) + by);
    }
    void Release(Vector2 at) {
        input.PointerUp(0, at);
        Frames(1);
    }
    static std::string Show(Vector2 v) {
        return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
    }
};

// The movement is in pixels and the expected input in screen widths, multiplied by the
// sensitivity.
struct DragCase {
    Vector2 by;
    float sensitivity;
    Vector2 input;
};

// For example, 540 / 1080 = 0.5, doubled to 1 by a sensitivity of 2. The downward case gives -1080
// / 1080 = -1; dividing by the height would give -0.5625 instead.
TEST_F(DragInputTest, DragIsMeasuredInScreenWidthsOnBothAxes) {
    const DragCase cases[] = {
        {{540, 0}, 1, {0.5f, 0}},
        {{0, 540}, 1, {0, 0.5f}},  // upwards, also divided by the width
        {{-270, -1080}, 1, {-0.25f, -1}},
        {{540, 0}, 2, {1, 0}},
    };
    for (const auto& c : cases) {
        panel->_sensifity = c.sensitivity;
        Drag(Vector2(540, 960), c.by, false);
        EXPECT_NEAR(panel->Input().x, c.input.x, 1e-5f) << Show(c.by);
        EXPECT_NEAR(panel->Input().y, c.input.y, 1e-5f) << Show(c.by);
        // The y is 961 and not 960 because Drag moves one pixel up before adding the movement. The
        // release resets the input, so the next case starts from zero.
        Release(Vector2(540, 961) + c.by);
        EXPECT_EQ(panel->Input(), Vector2(0));
    }
}

class Receiver : public Vantrel::IInputReceiver {
public:
    // Keeps a reference to the log, which must therefore outlive the receiver.
    explicit Receiver(std::vector<std::string>& log) : log_(log) {}
    void UpdateInput(Vector2 input) override {
        log_.push_back("receiver " + std::to_string(input.x));
    }

private:
    std::vector<std::string>& log_;
};

TEST_F(DragInputTest, EachPublishReachesTheReceiverBeforeTheListenersAndReleaseEndsWithZero) {
    Receiver receiver(log);
    panel->SetReceiver(&receiver);
    panel->OnBeginDragEvent.Subscribe([&](PointerEventData&) { log.push_back("begin"); });
    panel->OnEndDragEvent.Subscribe([&](PointerEventData&) { log.push_back("end"); });
    panel->OnUpdateInput.Subscribe(
        [&](Vector2 v) { log.push_back("update " + std::to_string(v.x)); });
    // 108 pixels are a tenth of the width, hence 0.100000. The drag publishes four times, and each
    // time the receiver's entry must stand directly before the listener's.
    Drag(Vector2(100, 100), Vector2(108, 0));
    // The drag's first movement comes with its beginning, at the start point.
    EXPECT_THAT(log, ElementsAre("begin", "receiver 0.000000", "update 0.000000",
                                 "receiver 0.000000", "update 0.000000", "receiver 0.100000",
                                 "update 0.100000", "end", "receiver 0.000000", "update 0.000000"));
}

TEST_F(DragInputTest, SwitchedOffPanelTakesNoDragsUntilSwitchedOnAgain) {
    int enabled = 0, disabled = 0, updates = 0;
    panel->OnEnableInput.Subscribe([&] { ++enabled; });
    panel->OnDisableInput.Subscribe([&] { ++disabled; });
    panel->OnUpdateInput.Subscribe([&](Vector2) { ++updates; });
    panel->DisableInput();
    // The same drag is made twice, first while switched off and then while on, so the only
    // difference between the two counts is the switch.
    Drag(Vector2(100, 100), Vector2(200, 0));
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(disabled, 1);
    panel->EnableInput();
    Drag(Vector2(100, 100), Vector2(200, 0));
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(updates, 4) << "begin, first move, move, end";
}

TEST_F(DragInputTest, ReceiverThatIsADestroyedComponentIsDropped) {
    // Both a component and a receiver, so its life is ended by the scene and not by the panel that
    // points at it.
    class ReceiverComponent : public Cloneable<ReceiverComponent>, public Vantrel::IInputReceiver {
    public:
        void UpdateInput(Vector2) override { ++calls; }
        int calls = 0;
    };
    SceneObject& holder = Make("Receiver");
    panel->SetReceiver(&holder.AddComponent<ReceiverComponent>());
    world.DestroyImmediate(holder);
    EXPECT_EQ(panel->Receiver(), nullptr);
    // There is nothing to compare here: the drag only has to run through, which it would not
    // reliably do if the panel still called the destroyed component.
    Drag(Vector2(100, 100), Vector2(200, 0));
}

// A floating joystick over the whole screen: a 300-unit base anchored at the
// lower-left corner, with a 100-unit knob.
class JoystickTest : public DragInputTest {
protected:
    FloatingJoystick* stick = nullptr;
    RectTransform* base = nullptr;
    RectTransform* knob = nullptr;

    // The canvas and the panel come from the base fixture and must exist first. The base is
    // created under the joystick's area and the knob under the base, so moving or hiding the base
    // takes the knob along.
    void SetUp() override {
        DragInputTest::SetUp();
        RectTransform& area = CreateUiObject("Joystick", *canvasRect);
        area.Stretch();
        base = &CreateUiObject("Background", area);
        base->SetAnchors(Vector2(0), Vector2(0));
        base->SetSizeDelta(Vector2(300, 300));
        // Neither the base nor the knob takes touches, so a drag that starts over them still goes
        // to the panel.
        base->Owner().AddComponent<Image>().SetRaycastTarget(false);
        knob = &CreateUiObject("Handle", *base);
        knob->SetSizeDelta(Vector2(100, 100));
        // Deliberately off centre, so that the creation test can tell whether the joystick really
        // put the knob back to the middle.
        knob->SetAnchoredPosition(Vector2(40, 40));
        knob->Owner().AddComponent<Image>().SetRaycastTarget(false);
        stick = &area.Owner().AddComponent<FloatingJoystick>(base, knob);
        Frames(1);
    }
};

TEST_F(JoystickTest, CreationCentresTheKnobAndHidesTheFloatingBase) {
    // The joystick was given only the base and the knob, so it has to find the panel by itself.
    EXPECT_EQ(stick->GetInputPanel(), panel);
    EXPECT_EQ(knob->AnchoredPosition(), Vector2(0));
    EXPECT_EQ(knob->Pivot(), Vector2(0.5f));
    EXPECT_EQ(base->Pivot(), Vector2(0.5f));
    EXPECT_FALSE(base->Owner().ActiveSelf());
}

struct KnobCase {
    Vector2 input;
    float sensitivity;
    Vector2 knob;
};

// The knob travels at most half the base, 150 units. The input is divided by the stick's
// sensitivity and cut to length 1: 0.5 / 0.5 = 1 gives 150, and (3, 4) has length 5, so it becomes
// (0.6, 0.8) and then (90, 120).
TEST_F(JoystickTest, KnobFollowsTheInputUpToTheEdgeOfTheBase) {
    const KnobCase cases[] = {
        {{1, 0}, 1, {150, 0}},       {{2, 0}, 1, {150, 0}},  // clamped: the same as (1, 0)
        {{0.5f, 0}, 1, {75, 0}},     {{0, -0.2f}, 1, {0, -30}},
        {{3, 4}, 1, {90, 120}},  // direction kept, length clamped to 1
        {{0.5f, 0}, 0.5f, {150, 0}},
    };
    for (const auto& c : cases) {
        stick->sensifity = c.sensitivity;
        // Raising the event directly feeds the joystick values that a drag on this screen could
        // not easily produce, such as (3, 4).
        panel->OnUpdateInput.Raise(c.input);
        EXPECT_NEAR(knob->AnchoredPosition().x, c.knob.x, 1e-3f) << Show(c.input);
        EXPECT_NEAR(knob->AnchoredPosition().y, c.knob.y, 1e-3f) << Show(c.input);
    }
}

TEST_F(JoystickTest, FloatingBaseShowsCentredOnTheTouchAndHidesOnRelease) {
    Drag(Vector2(300, 500), Vector2(54, 0), false);
    ASSERT_TRUE(base->Owner().ActiveSelf());
    Rect r = base->ScreenRect();
    EXPECT_NEAR(r.Center().x, 300, 1e-3f);
    EXPECT_NEAR(r.Center().y, 501, 1e-3f) << "where the drag began";
    // 54 pixels of 1080 are 0.05 of the width, so the knob moves 7.5 units out of 150.
    EXPECT_NEAR(knob->AnchoredPosition().x, 0.05f * 150, 1e-3f);
    Release(Vector2(354, 501));
    EXPECT_FALSE(base->Owner().ActiveSelf());
    EXPECT_EQ(knob->AnchoredPosition(), Vector2(0));
}

TEST_F(JoystickTest, DisablingTheInputHidesTheFloatingBase) {
    Drag(Vector2(300, 500), Vector2(54, 0), false);
    ASSERT_TRUE(base->Owner().ActiveSelf());
    // The finger is still down here, so the base must hide because of the switch and not because
    // of a release.
    panel->DisableInput();
    EXPECT_FALSE(base->Owner().ActiveSelf());
}

TEST_F(JoystickTest, DestroyedJoystickIsNoLongerCalledByThePanel) {
    world.DestroyImmediate(stick->Owner());
    panel->OnUpdateInput.Raise(Vector2(1, 0));
    Drag(Vector2(300, 500), Vector2(54, 0));
    // A count of zero shows that the joystick took its subscription away when it was destroyed;
    // the raise and the drag before it must pass without reaching it.
    EXPECT_EQ(panel->OnUpdateInput.Count(), 0u);
}

}  // namespace
