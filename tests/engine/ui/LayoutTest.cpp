/*
 * Places rectangles under a parent of known size and compares the result with figures worked out
 * by hand in screen coordinates, where y grows upward. The first tests set anchors, pivot, size
 * delta and anchored position directly and read the rectangle back with no layout pass. The canvas
 * scaling, group and fitter tests change settings first and must call ui.UpdateLayout() before
 * they measure, because sizes driven by the layout are settled there. Canvas units equal pixels
 * unless a test changes the screen size, so most expected numbers can be added up directly.
 */
#include "UiFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace ui_testing {
namespace {

using LayoutTest = UiTest;

// Compares the four fields within a thousandth of a unit, since anchor fractions and scaling leave
// float rounding. The checks are non-fatal, so one failure still reports the other fields, and
// `what` tells which case of a table it came from.
void ExpectRect(const Rect& r, Rect expected, const std::string& what) {
    EXPECT_NEAR(r.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, expected.height, 1e-3f) << what;
}

// A 400 × 200 parent with its lower-left corner at (100, 300) on the screen.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;
};

// The pivot lands at the anchor point plus the anchored position, and the size is the anchor span
// plus the size delta. For the top-left case the anchor is the parent's corner (100, 500), so the
// pivot sits at (130, 470); with the pivot on the top edge and a height of 40, the bottom is at
// 430. In the inset case the width is 400 - 40 = 360.
TEST_F(LayoutTest, AnchorsPivotAndAnchoredPositionPlaceTheRectangle) {
    const PlacementCase cases[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {250, 375, 100, 50}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {30, -30},
         {200, 40},
         {130, 430, 200, 40}},
        {"bottom-right corner, pivot bottom-right",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {50, 50},
         {440, 310, 50, 50}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-40, -60},
         {110, 320, 360, 140}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 60},
         {100, 440, 400, 60}},
    };
    // The cases can share this parent because none of them changes it. The next test resizes its
    // parent and so builds a new one for each case.
    RectTransform& parent = Box("Parent", Vector2(300, 400), Vector2(400, 200));
    for (const auto& c : cases) {
        RectTransform& r = CreateUiObject(c.name, parent);
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.anchoredPosition);
        // Read straight after the setters, without a layout pass: plain anchoring has to be up to
        // date at once.
        ExpectRect(r.ScreenRect(), c.screen, c.name);
    }
}

// Stretched along an axis with the pivot off the centre: the size comes from the
// anchors and the size delta alone, while the pivot decides where in the
// stretched span the anchored position is measured from. The edges keep their
// insets when the parent grows.
struct StretchedCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect local;             // GetRect(): relative to the pivot
    Vector2 localPosition;  // the pivot, from the parent's centre
    Rect screen;            // in the 400 × 200 parent at (100, 300)
    Rect grownScreen;       // once the parent is 600 × 300 at (0, 250)
};

// Worked for the first case: a quarter of the way along the 400-wide span is x 200, plus 10 puts
// the pivot at 210. The width is 400 - 40 = 360, a quarter of it lies left of the pivot, so the
// left edge is 210 - 90 = 120. With the parent 600 wide from x 0, the pivot is at 150 + 10 = 160
// and the width 560, so the left edge is 160 - 140 = 20: the inset of 20 is kept.
TEST_F(LayoutTest, StretchedRectangleWithAnOffCentrePivotKeepsItsEdgeInsets) {
    const StretchedCase cases[] = {
        // Edges 20 in from the left and right, 5..35 above the middle line.
        {"across, pivot a quarter in",
         {0, 0.5f},
         {1, 0.5f},
         {0.25f, 0},
         {10, 5},
         {-40, 30},
         {-90, 0, 360, 30},
         {-90, 5},
         {120, 405, 360, 30},
         {20, 405, 560, 30}},
        // Edges 35 up from the bottom and 15 down from the top; 20 left and 40 right of the
        // middle line.
        {"upright, pivot top-left",
         {0.5f, 0},
         {0.5f, 1},
         {0, 1},
         {-20, -15},
         {60, -50},
         {0, -150, 60, 150},
         {-20, 85},
         {280, 335, 60, 150},
         {280, 285, 60, 250}},
        // Insets 50 left, 30 right, 12 bottom, 28 top.
        {"both ways, pivot bottom-right",
         {0, 0},
         {1, 1},
         {1, 0},
         {-30, 12},
         {-80, -40},
         {-320, 0, 320, 160},
         {170, -88},
         {150, 312, 320, 160},
         {50, 262, 520, 260}},
    };
    for (const auto& c : cases) {
        RectTransform& parent = Box("Parent", Vector2(300, 400), Vector2(400, 200));
        RectTransform& r = CreateUiObject(c.name, parent);
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.anchoredPosition);
        // The name is made a std::string first because a char pointer and a literal cannot be
        // joined with +.
        ExpectRect(r.GetRect(), c.local, std::string(c.name) + ", own rect");
        EXPECT_EQ(Vector2(r.GetTransform().LocalPosition()), c.localPosition) << c.name;
        ExpectRect(r.ScreenRect(), c.screen, c.name);

        // The parent grows about its centre (300, 400), which moves its lower-left corner from
        // (100, 300) to (0, 250).
        parent.SetSizeDelta(Vector2(600, 300));
        ExpectRect(r.ScreenRect(), c.grownScreen, std::string(c.name) + ", parent grown");
        // Growing the parent may change only the resulting rectangle; the stored values that
        // describe the placement must come through unchanged.
        EXPECT_EQ(r.AnchoredPosition(), c.anchoredPosition) << c.name;
        EXPECT_EQ(r.SizeDelta(), c.sizeDelta) << c.name;
    }
}

// The minimum offset is measured from the lower-left anchor and the maximum from the upper-right
// one, so insets at the right and top are negative. The size follows as 400 - 10 - 30 = 360 by 200
// - 20 - 40 = 140. Setting the second offset must not disturb the first, which is why both are
// read back at the end.
TEST_F(LayoutTest, OffsetsAreTheCornersRelativeToTheAnchors) {
    RectTransform& parent = Box("Parent", Vector2(300, 400), Vector2(400, 200));
    RectTransform& r = CreateUiObject("Inset", parent);
    r.SetAnchors(Vector2(0), Vector2(1));
    r.SetOffsetMin(Vector2(10, 20));
    r.SetOffsetMax(Vector2(-30, -40));
    EXPECT_EQ(r.Size(), Vector2(360, 140));
    ExpectRect(r.ScreenRect(), {110, 320, 360, 140}, "inset");
    EXPECT_EQ(r.OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(r.OffsetMax(), Vector2(-30, -40));
}

// Anchor and pivot both sit on the right edge, so the child's right side coincides with its
// parent's. That edge is at 300 + 200 = 500, then at 300 + 300 = 600 once the parent is 600 wide.
TEST_F(LayoutTest, AnchoredChildFollowsItsParentsResize) {
    RectTransform& parent = Box("Parent", Vector2(300, 400), Vector2(400, 200));
    RectTransform& r = CreateUiObject("Right edge", parent);
    r.SetAnchors(Vector2(1, 0.5f), Vector2(1, 0.5f));
    r.SetPivot(Vector2(1, 0.5f));
    r.SetSizeDelta(Vector2(50, 50));
    EXPECT_NEAR(r.ScreenRect().Max().x, 500, 1e-3f);
    parent.SetSizeDelta(Vector2(600, 200));
    EXPECT_NEAR(r.ScreenRect().Max().x, 600, 1e-3f);
    EXPECT_EQ(r.AnchoredPosition(), Vector2(0));
}

// The card keeps the anchors it was created with, at the parent's centre (300, 400), so a move to
// (320, 420) reads back as (20, 20).
TEST_F(LayoutTest, MovingTheTransformDirectlyIsReadBackAsTheAnchoredPosition) {
    RectTransform& parent = Box("Parent", Vector2(300, 400), Vector2(400, 200));
    RectTransform& r = CreateUiObject("Card", parent);
    r.SetSizeDelta(Vector2(40, 40));
    r.GetTransform().SetPosition(Vector3(320, 420, 0));
    EXPECT_EQ(r.AnchoredPosition(), Vector2(20, 20));
    // A layout pass must keep the new place and not put the card back where it was before the
    // direct move.
    ui.UpdateLayout();
    EXPECT_EQ(Vector2(r.GetTransform().Position()), Vector2(320, 420));
}

// The expected canvas size is the screen size divided by the scale, in canvas units.
struct ScalingCase {
    int width, height;
    float match;
    float scale;
    Vector2 canvasSize;
};

// The reference is 1080 × 1920. Match 0 takes the width ratio, match 1 the height ratio, and
// values between blend their logarithms: for 540 × 1920 the ratios are 0.5 and 1, and halfway
// gives the square root of 0.5, about 0.7071. The canvas is then 540 / 0.7071 = 763.7 units wide.
TEST_F(LayoutTest, CanvasScalesThePortraitReferenceToTheScreen) {
    const ScalingCase cases[] = {
        {1080, 1920, 0, 1, {1080, 1920}},
        {540, 960, 0, 0.5f, {1080, 1920}},
        {540, 960, 1, 0.5f, {1080, 1920}},
        {1080, 2400, 0, 1, {1080, 2400}},                      // a tall phone matched by width
        {1080, 2400, 1, 1.25f, {864, 1920}},                   // ... and by height
        {540, 1920, 0.5f, 0.70710677f, {763.675f, 2715.29f}},  // halfway in log space
    };
    auto& scaler = *canvasRect->Owner().GetComponent<CanvasScaler>();
    for (const auto& c : cases) {
        // The screen size and the match value take effect in the layout pass, so both are set
        // before it.
        input.SetScreenSize(c.width, c.height);
        scaler.SetMatchWidthOrHeight(c.match);
        ui.UpdateLayout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
        EXPECT_NEAR(canvasRect->Size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvasRect->Size().y, c.canvasSize.y, 0.01f);
        ExpectRect(canvasRect->ScreenRect(), {0, 0, float(c.width), float(c.height)},
                   "canvas covers the screen");
    }
}

// Both screen ratios are 0.5, so the match setting makes no difference here. On the reference
// layout the box spans x 40..240 and y 1780..1880; halved, that is a 100 × 50 box at (20, 890).
TEST_F(LayoutTest, ElementsKeepTheirPlaceOnTheReferenceLayoutAtHalfSize) {
    input.SetScreenSize(540, 960);
    RectTransform& r = CreateUiObject("Top-left", *canvasRect);
    r.SetAnchors(Vector2(0, 1), Vector2(0, 1));
    r.SetPivot(Vector2(0, 1));
    r.SetSizeDelta(Vector2(200, 100));
    r.SetAnchoredPosition(Vector2(40, -40));
    ui.UpdateLayout();
    ExpectRect(r.ScreenRect(), {20, 890, 100, 50}, "half-size screen");
}

// Adds a child whose LayoutElement carries the wanted sizes. The rectangle's own size is left
// alone, since the group above it sets that during the layout pass.
RectTransform& Row(RectTransform& parent, const std::string& name, float preferredWidth,
                   float preferredHeight, float flexibleWidth = -1) {
    RectTransform& r = CreateUiObject(name, parent);
    auto& e = r.Owner().AddComponent<LayoutElement>();
    e.SetPreferredWidth(preferredWidth);
    e.SetPreferredHeight(preferredHeight);
    e.SetFlexibleWidth(flexibleWidth);
    return r;
}

// Rows are placed from the top edge down: 1200 - 30 of padding = 1170, and 40 for A gives its
// bottom at 1130. Spacing of 10 and B's 60 lead to 1060. The side padding is equal, so both rows
// centre on x 500 at their preferred widths.
TEST_F(LayoutTest, VerticalGroupStacksChildrenDownFromThePaddingWithSpacing) {
    RectTransform& column = Box("Column", Vector2(500, 1000), Vector2(300, 400));
    auto& group = column.Owner().AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(10);
    group.SetPadding(RectOffset{20, 20, 30, 0});
    group.SetChildForceExpandHeight(false);
    group.SetChildForceExpandWidth(false);
    group.SetChildAlignment(TextAnchor::UpperCenter);
    RectTransform& a = Row(column, "A", 100, 40);
    RectTransform& b = Row(column, "B", 200, 60);
    ui.UpdateLayout();
    // Column spans x 350..650, y 800..1200.
    ExpectRect(a.ScreenRect(), {450, 1130, 100, 40}, "first row below the top padding");
    ExpectRect(b.ScreenRect(), {400, 1060, 200, 60}, "second row after the spacing");
}

// The row spans x 300..700. Width expansion is switched off so that the flexible widths alone
// decide who gets the surplus; height expansion is left at its default, which the last check
// relies on.
TEST_F(LayoutTest, HorizontalGroupSharesTheSurplusByFlexibleWidth) {
    RectTransform& row = Box("Row", Vector2(500, 500), Vector2(400, 100));
    auto& group = row.Owner().AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    group.SetSpacing(20);
    RectTransform& fixed = Row(row, "Fixed", 80, 50, 0);
    RectTransform& grow = Row(row, "Grow", 100, 50, 1);
    ui.UpdateLayout();
    // 400 - 80 - 100 - 20 = 200 surplus, all to the flexible one.
    EXPECT_NEAR(fixed.Size().x, 80, 1e-3f);
    EXPECT_NEAR(grow.Size().x, 300, 1e-3f);
    // The row's left edge at 300, then the fixed child's 80 and the spacing of 20.
    EXPECT_NEAR(grow.ScreenRect().x, 300 + 100, 1e-3f);
    EXPECT_NEAR(grow.Size().y, 100, 1e-3f) << "force-expanded height fills the row";
}

// Expansion is off both ways, otherwise the child would fill the row and alignment would have
// nothing to move. The row's lower-right corner is (700, 450), so a 100 × 50 child starts at (600,
// 450).
TEST_F(LayoutTest, GroupAlignsChildrenThatDoNotFillIt) {
    RectTransform& row = Box("Row", Vector2(500, 500), Vector2(400, 100));
    auto& group = row.Owner().AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    group.SetChildAlignment(TextAnchor::LowerRight);
    RectTransform& a = Row(row, "A", 100, 50);
    ui.UpdateLayout();
    ExpectRect(a.ScreenRect(), {600, 450, 100, 50}, "lower right");
}

// Both children to be skipped come before the visible one. If either still took a place, the top
// of "Shown" would be at 1160 or lower instead of at the column's top edge, 1200.
TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoPlace) {
    RectTransform& column = Box("Column", Vector2(500, 1000), Vector2(300, 400));
    auto& group = column.Owner().AddComponent<VerticalLayoutGroup>();
    group.SetChildForceExpandHeight(false);
    RectTransform& hidden = Row(column, "Hidden", 100, 40);
    RectTransform& ignored = Row(column, "Ignored", 100, 40);
    ignored.Owner().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    RectTransform& shown = Row(column, "Shown", 100, 40);
    hidden.Owner().SetActive(false);
    ui.UpdateLayout();
    EXPECT_NEAR(shown.ScreenRect().Max().y, 1200, 1e-3f);
}

// The height must come from the rows alone: 4 × 30 plus 3 gaps of 5 is 135, and a fifth row makes
// it 5 × 30 + 4 × 5 = 170. Only the vertical fit is set, so the width stays at 200.
TEST_F(LayoutTest, ContentSizeFitterGrowsTheColumnToItsRows) {
    RectTransform& column = CreateUiObject("Column", *canvasRect);
    column.SetAnchors(Vector2(0, 1), Vector2(0, 1));
    // With the pivot on the top edge, a change of height moves only the bottom edge.
    column.SetPivot(Vector2(0, 1));
    column.SetSizeDelta(Vector2(200, 0));
    column.SetAnchoredPosition(Vector2(30, -30));
    auto& group = column.Owner().AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(5);
    group.SetChildAlignment(TextAnchor::UpperCenter);
    column.Owner().AddComponent<ContentSizeFitter>().SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i) Row(column, "Row " + std::to_string(i), 200, 30);
    ui.UpdateLayout();
    EXPECT_EQ(column.Size(), Vector2(200, 135));
    ExpectRect(column.ScreenRect(), {30, 1920 - 30 - 135, 200, 135},
               "hangs from the top-left corner");

    // A child added after a finished layout has to be picked up by the next pass without any
    // further call on the column.
    Row(column, "Row 4", 200, 30);
    ui.UpdateLayout();
    EXPECT_EQ(column.Size().y, 170);
}

// The preferred width is measured from the text and font size, and follows SetText at once. The
// fitter then carries it over to the box in the layout pass, replacing the initial 100.
TEST_F(LayoutTest, TextReportsItsPreferredSizeToTheLayout) {
    RectTransform& box = Box("Label", Vector2(500, 500), Vector2(100, 30));
    auto& text = box.Owner().AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("Hi");
    float shortWidth = text.PreferredWidth();
    text.SetText("Hi there");
    EXPECT_GT(shortWidth, 20);
    EXPECT_GT(text.PreferredWidth(), shortWidth * 2);
    auto& fitter = box.Owner().AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    ui.UpdateLayout();
    EXPECT_NEAR(box.Size().x, text.PreferredWidth(), 1e-3f);
}

// The preferred height depends on the current width of the box. At 2000 units the words fit on one
// line; at 150 they need at least two. No layout pass is needed between narrowing the box and
// measuring again.
TEST_F(LayoutTest, WrappedTextGrowsInHeightWhenNarrowed) {
    RectTransform& box = Box("Label", Vector2(500, 500), Vector2(2000, 30));
    auto& text = box.Owner().AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("one two three four");
    float oneLine = text.PreferredHeight();
    EXPECT_NEAR(oneLine, text.LineHeight(), 1e-3f);
    box.SetSizeDelta(Vector2(150, 30));
    EXPECT_GE(text.PreferredHeight(), oneLine * 2);
    for (auto& line : text.Lines(150)) EXPECT_LE(line.width, 150) << "each wrapped line fits";
}

}  // namespace
}  // namespace ui_testing
