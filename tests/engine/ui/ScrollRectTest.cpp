#include <SDL2/SDL.h>

#include "UiFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

namespace ui_testing {
namespace {

// A 400 × 400 viewport centred on the screen (x 340..740, y 760..1160) that
// clips a column of twelve 100-unit rows.
class ScrollRectTest : public UiTest {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Image*> rows;

    void SetUp() override {
        UiTest::SetUp();
        Image& view = ImageBox("Viewport", Vector2(540, 960), Vector2(400, 400));
        view.Owner().AddComponent<RectMask2D>();
        scroll = &view.Owner().AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = &CreateUiObject("Content", *view.GetRectTransform());
        content->SetAnchors(Vector2(0, 1), Vector2(1, 1));
        content->SetPivot(Vector2(0.5f, 1));
        content->SetSizeDelta(Vector2(0, 0));
        auto& group = content->Owner().AddComponent<VerticalLayoutGroup>();
        group.SetChildForceExpandHeight(false);
        content->Owner().AddComponent<ContentSizeFitter>().SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 12; ++i) {
            RectTransform& row = CreateUiObject("Row " + std::to_string(i), *content);
            row.Owner().AddComponent<LayoutElement>().SetPreferredHeight(100);
            rows.push_back(&row.Owner().AddComponent<Image>());
        }
        scroll->SetContent(content);
        scroll->SetViewport(view.GetRectTransform());
        Frames(1);
    }
    float ContentY() const { return content->AnchoredPosition().y; }
    // Drags from the middle of the view by `dy`, in steps of `step` per frame.
    void Swipe(float dy, float step, bool release = true) {
        Vector2 p(540, 900);
        Down(p);
        for (float moved = 0; std::abs(moved) < std::abs(dy);) {
            moved += step;
            Move(p + Vector2(0, moved));
        }
        if (release)
            Up(p + Vector2(0, dy));
    }
};

TEST_F(ScrollRectTest, RowsOutsideTheViewportAreNeitherDrawnNorHit) {
    const UiDrawData& data = ui.DrawData();
    // Rows 0..3 are inside; the view itself is drawn too.
    size_t quads = data.vertices.size() / 4;
    EXPECT_EQ(quads, 1u + 4u);
    ASSERT_FALSE(data.commands.empty());
    EXPECT_EQ(data.commands.back().clipRect, Vector4(340, 1920 - 1160, 400, 400))
        << "window pixels, from the top";
    EXPECT_EQ(ui.Raycast(Vector2(540, 700)).gameObject.Get(), nullptr)
        << "row 4 lies below the view";
    EXPECT_EQ(ui.Raycast(Vector2(540, 800)).gameObject.Get(), &rows[3]->Owner());
}

TEST_F(ScrollRectTest, DragMovesTheContentWithTheFinger) {
    Swipe(310, 10, false);
    // The drag began 10 units up, at the threshold: the content follows from there.
    EXPECT_NEAR(ContentY(), 300, 1e-3f);
    Frames(1);
    EXPECT_EQ(ui.Raycast(Vector2(540, 1100)).gameObject.Get(), &rows[3]->Owner());
}

TEST_F(ScrollRectTest, ReleasedContentGlidesOnAndSlowsToAStop) {
    Swipe(310, 31);
    float atRelease = ContentY();
    float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 500);
    Frames(10);
    EXPECT_GT(ContentY(), atRelease + 10);
    EXPECT_LT(scroll->Velocity().y, speed);
    Seconds(10);
    EXPECT_EQ(scroll->Velocity(), Vector2(0));
    EXPECT_NEAR(ContentY(), 800, 0.01f)
        << "it comes to rest at the content's end (1200 of rows, 400 of view)";
}

TEST_F(ScrollRectTest, PullPastTheTopStretchesLessThanTheFingerAndSpringsBack) {
    Swipe(-210, -10, false);
    EXPECT_LT(ContentY(), 0);
    EXPECT_GT(ContentY(), -200) << "the pull past the edge is damped";
    Up(Vector2(540, 690));
    Seconds(1);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesItsRange) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Swipe(-210, -10, false);
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
}

// A row that takes the drag itself and hands it on, as a card that can also be
// lifted out of the list does.
class HandsOnDrag : public Cloneable<HandsOnDrag>,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
public:
    explicit HandsOnDrag(ScrollRect* to = nullptr) : to_(to) {}
    void OnBeginDrag(PointerEventData& e) override { to_->OnBeginDrag(e); }
    void OnDrag(PointerEventData& e) override { to_->OnDrag(e); }
    void OnEndDrag(PointerEventData& e) override { to_->OnEndDrag(e); }

private:
    ScrollRect* to_;
};

TEST_F(ScrollRectTest, DragForwardedByARowScrollsTheList) {
    rows[1]->Owner().AddComponent<HandsOnDrag>(scroll);
    Vector2 onRow1(540, 1160 - 150);
    Down(onRow1);
    Move(onRow1 + Vector2(0, 10));
    Move(onRow1 + Vector2(0, 110));
    EXPECT_TRUE(scroll->Dragging());
    EXPECT_NEAR(ContentY(), 100, 1e-3f);
    Up(onRow1 + Vector2(0, 110));
    EXPECT_FALSE(scroll->Dragging());
}

TEST_F(ScrollRectTest, PressStopsTheGlide) {
    Swipe(310, 31);
    Frames(2);
    EXPECT_GT(scroll->Velocity().y, 0);
    Down(Vector2(540, 900));
    EXPECT_EQ(scroll->Velocity(), Vector2(0));
}

// A 400 × 400 view centred on the screen over a 1200 × 1200 picture whose
// middle is in view, so that it can scroll every way.
class WheelTest : public UiTest {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    static constexpr Vector2 MIDDLE{-400, 400};

    void SetUp() override {
        UiTest::SetUp();
        Image& view = ImageBox("Viewport", Vector2(540, 960), Vector2(400, 400));
        view.Owner().AddComponent<RectMask2D>();
        scroll = &view.Owner().AddComponent<ScrollRect>();
        scroll->SetScrollSensitivity(20);
        content = &CreateUiObject("Picture", *view.GetRectTransform());
        content->Owner().AddComponent<Image>();
        content->SetAnchors(Vector2(0, 1), Vector2(0, 1));
        content->SetPivot(Vector2(0, 1));
        content->SetSizeDelta(Vector2(1200, 1200));
        content->SetAnchoredPosition(MIDDLE);
        scroll->SetContent(content);
        scroll->SetViewport(view.GetRectTransform());
        Frames(1);
    }
    // One turn of the wheel with the mouse over the view; how far the content moved.
    Vector2 Wheel(Vector2 turn) {
        content->SetAnchoredPosition(MIDDLE);
        input.PointerMove(MOUSE_POINTER_ID, Vector2(540, 960));
        input.Scroll(turn);
        Frames(1);
        return content->AnchoredPosition() - MIDDLE;
    }
};

// The wheel scrolls the view over the content as a page scrolls in a desktop
// window: up shows what lies above, a tilt to the right what lies to the right.
// A view that scrolls one way only takes either turn of the wheel, down and
// right going forward.
struct WheelCase {
    const char* name;
    bool horizontal, vertical;
    Vector2 turn;
    Vector2 contentMoves;
};

TEST_F(WheelTest, TheWheelScrollsTheViewTheWayADesktopPageScrolls) {
    const WheelCase cases[] = {
        {"up: the content comes down", true, true, {0, 1}, {0, -20}},
        {"down: the content goes up", true, true, {0, -1}, {0, 20}},
        {"tilt right: the content goes left", true, true, {1, 0}, {-20, 0}},
        {"tilt left: the content goes right", true, true, {-1, 0}, {20, 0}},
        {"up in a column", false, true, {0, 1}, {0, -20}},
        {"tilt right in a column goes down the column", false, true, {1, 0}, {0, 20}},
        {"down in a row goes along the row", true, false, {0, -1}, {-20, 0}},
        {"up in a row goes back", true, false, {0, 1}, {20, 0}},
        {"tilt right in a row", true, false, {1, 0}, {-20, 0}},
    };
    for (const auto& c : cases) {
        scroll->SetHorizontal(c.horizontal);
        scroll->SetVertical(c.vertical);
        EXPECT_EQ(Wheel(c.turn), c.contentMoves) << c.name;
    }
}

// A wheel event as the window delivers it, the mouse at a screen point.
SDL_Event WheelEvent(Vector2 screenPoint, float turn, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = 0;
    e.wheel.preciseY = turn;
    e.wheel.y = int(turn);
    e.wheel.direction = direction;
    e.wheel.mouseX = int(screenPoint.x);
    e.wheel.mouseY = int(1920 - screenPoint.y);  // window rows run down
    return e;
}

TEST_F(WheelTest, AWheelEventScrollsTheViewUnderTheMouseEvenBeforeTheMouseMoved) {
    struct Case {
        const char* name;
        Vector2 mouse;
        float turn;
        Uint32 direction;
        Vector2 contentMoves;
    };
    const Case cases[] = {
        {"down over the view", {540, 960}, -1, SDL_MOUSEWHEEL_NORMAL, {0, 20}},
        {"half a turn on a touchpad", {540, 960}, 0.5f, SDL_MOUSEWHEEL_NORMAL, {0, -10}},
        {"natural scrolling is undone", {540, 960}, -1, SDL_MOUSEWHEEL_FLIPPED, {0, -20}},
        {"over nothing", {100, 100}, -1, SDL_MOUSEWHEEL_NORMAL, {0, 0}},
    };
    for (const Case& c : cases) {
        content->SetAnchoredPosition(MIDDLE);
        input.HandleEvent(WheelEvent(c.mouse, c.turn, c.direction));
        Frames(1);
        EXPECT_EQ(content->AnchoredPosition() - MIDDLE, c.contentMoves) << c.name;
        input.MouseLeft();
        Frames(1);
    }
}

TEST_F(ScrollRectTest, TheWheelStepsThroughTheListAndGivesOnlyALittlePastItsEnds) {
    const Vector2 mouse(540, 960);
    input.HandleEvent(WheelEvent(mouse, -1));
    Frames(1);
    EXPECT_FLOAT_EQ(ContentY(), scroll->ScrollSensitivity()) << "one turn down moves the list up";

    // Spun up well past the top: the list gives less and less and never a whole view.
    float over = 0;
    for (int i = 0; i < 20; ++i) {
        input.HandleEvent(WheelEvent(mouse, 1));
        Frames(1);
        over = std::max(over, -ContentY());
    }
    EXPECT_GT(over, 0);
    EXPECT_LT(over, 400 * 0.55f);
    Seconds(1);
    EXPECT_NEAR(ContentY(), 0, 0.5f) << "springs back to the top";

    // The same at the bottom (1200 units of rows in a 400-unit view).
    for (int i = 0; i < 30; ++i) {
        input.HandleEvent(WheelEvent(mouse, -1));
        Frames(1);
    }
    EXPECT_GT(ContentY(), 800);
    EXPECT_LT(ContentY(), 800 + 400 * 0.55f);
    Seconds(1);
    EXPECT_NEAR(ContentY(), 800, 0.5f);

    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    input.HandleEvent(WheelEvent(mouse, -1));
    Frames(1);
    EXPECT_FLOAT_EQ(ContentY(), 800);
}

}  // namespace
}  // namespace ui_testing
