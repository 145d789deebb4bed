/*
 * Taps and presses a button through simulated touches, then checks its click listeners, its tint,
 * its drawn position and how it is copied. The fixture puts one button in the middle of the canvas
 * with a listener that counts clicks, and the tests change that button or its surroundings before
 * touching it.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLook.h"

namespace ui_testing {
namespace {

// A component that counts calls. Being Cloneable, it is copied along with its object, so a copy
// has its own count.
class Counter : public Cloneable<Counter> {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

class ButtonTest : public UiTest {
protected:
    Button* button = nullptr;
    Image* image = nullptr;
    int clicks = 0;
    void SetUp() override {
        UiTest::SetUp();
        // Centre and size: the button spans 390 to 690 across and 900 to 1020 up, so the second
        // tap at (600, 1000) below still lands on it.
        image = &ImageBox("Button", Vector2(540, 960), Vector2(300, 120));
        button = &image->Owner().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        Frames(1);
    }
};

TEST_F(ButtonTest, EachClickRunsTheListenerOnce) {
    Tap(Vector2(540, 960));
    Tap(Vector2(600, 1000));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, RemovingAllListenersAndAddingOneLeavesExactlyThatOne) {
    int other = 0;
    // This also removes the counting listener added in SetUp, which is why clicks stays at 0.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { ++other; });
    Tap(Vector2(540, 960));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(ButtonTest, NotInteractableButtonsIgnoreClicksAndLookDisabled) {
    button->SetInteractable(false);
    Tap(Vector2(540, 960));
    EXPECT_EQ(clicks, 0);
    // The tint is compared exactly, so the test waits until any change of colour has run its
    // course.
    Seconds(0.2);
    EXPECT_EQ(image->Tint(), button->Colors().disabledColor);
}

TEST_F(ButtonTest, CanvasGroupAboveCanSwitchButtonsOff) {
    RectTransform& group = CreateUiObject("Group", *canvasRect);
    group.Stretch();
    auto& canvasGroup = group.Owner().AddComponent<CanvasGroup>();
    image->GetTransform().SetParent(&group.GetTransform());
    // The button itself stays interactable; the group above it alone blocks the click.
    canvasGroup.SetInteractable(false);
    Tap(Vector2(540, 960));
    EXPECT_EQ(clicks, 0);
    canvasGroup.SetInteractable(true);
    Tap(Vector2(540, 960));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedButtonTakesThePressedTint) {
    Down(Vector2(540, 960));
    Seconds(0.2);
    EXPECT_EQ(image->Tint(), button->Colors().pressedColor);
    Up(Vector2(540, 960));
    Seconds(0.2);
    EXPECT_EQ(image->Tint(), button->Colors().normalColor) << "a lifted finger hovers nothing";
}

TEST_F(ButtonTest, StyledButtonSinksOntoItsEdgeWhilePressed) {
    UiLook::StyleButton(*image, *button, UiLook::Green());
    RectTransform& label = CreateUiObject("Label", *image->GetRectTransform());
    label.Owner().AddComponent<Image>();
    // Window y grows downwards, so the smallest y among all vertices is the top of what is drawn.
    auto top = [&] {
        float y = 1e9f;
        for (auto& v : ui.DrawData().vertices) y = std::min(y, v.position.y);
        return y;
    };
    Frames(1);
    float up = top();
    Down(Vector2(540, 960));
    EXPECT_FLOAT_EQ(top(), up + UiLook::BUTTON_EDGE) << "window y grows downwards";
    // Near the upper edge is where a hit area that sank with the picture would be missed first.
    EXPECT_EQ(ui.Raycast(Vector2(540, 960 + 48)).gameObject.Get(), &label.Owner())
        << "hits stay where they were";
    Up(Vector2(540, 960));
    EXPECT_FLOAT_EQ(top(), up);
}

TEST_F(ButtonTest, CopyKeepsPersistentListenersPointedAtItselfAndDropsRunTimeOnes) {
    SceneObject& original = world.CreateTemplate("Offer");
    original.AddComponent<RectTransform>().SetSizeDelta(Vector2(200, 100));
    original.AddComponent<Image>();
    auto& counter = original.AddComponent<Counter>();
    auto& templateButton = original.AddComponent<Button>();
    // A persistent listener is kept as a component and a member function, so a copy can point it
    // at its own Counter. A lambda offers nothing to redirect, and copies do without it.
    templateButton.onClick.AddPersistentListener(counter, &Counter::Hit);
    int runTime = 0;
    templateButton.onClick.AddListener([&] { ++runTime; });

    SceneObject& copy = world.Instantiate(original, &canvasRect->GetTransform());
    // Both anchors at the lower-left corner make the anchored position match the point tapped
    // below.
    copy.GetComponent<RectTransform>()->SetAnchors(Vector2(0), Vector2(0));
    copy.GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(200, 200));
    Frames(1);
    Tap(Vector2(200, 200));
    EXPECT_EQ(copy.GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(counter.hits, 0);
    EXPECT_EQ(runTime, 0);
}

TEST_F(ButtonTest, ListenerThatDestroysTheButtonIsSafe) {
    // The button goes away while its own click is still being handed out. The fixture's listener
    // was added earlier and has already counted.
    button->onClick.AddListener([this] { world.DestroyImmediate(button->Owner()); });
    Tap(Vector2(540, 960));
    EXPECT_EQ(clicks, 1);
    // Further frames would show up anything that still refers to the destroyed button.
    Frames(2);
}

}  // namespace
}  // namespace ui_testing
