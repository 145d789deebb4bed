/*
 * Builds the quit question as a tree of interface objects and wires its answers. Open creates the
 * canvas root, then the shade, then the panel with its title and two buttons, and leaves the rest
 * to the listeners. Each call builds a new tree, and no record of an open one is kept here.
 */
#include "engine/ui/QuitQuestion.h"

#include <string>

#include "engine/ui/BackNavigation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLook.h"

namespace engine {

namespace {

Text& AddLabel(RectTransform& parent, const std::string& text, int fontSize, Vector4 color) {
    RectTransform& rect = CreateUiObject("Text", parent);
    rect.Stretch();
    auto& label = rect.Owner().AddComponent<Text>();
    label.SetText(text);
    label.SetFont(Font::Bold());
    label.SetFontSize(fontSize);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(Color(color));
    // The text covers its parent, so if it caught the pointer it would be hit in place of the
    // button's image.
    label.SetRaycastTarget(false);
    return label;
}

Button& AddAnswer(RectTransform& panel, const char* name, float x, Vector4 color) {
    RectTransform& rect = CreateUiObject(name, panel);
    // Anchored to the middle of the panel's bottom edge, so `x` counts from the centre. At -180
    // and 180, two buttons 300 wide leave a gap of 60.
    rect.SetAnchors(Vector2(0.5f, 0), Vector2(0.5f, 0));
    rect.SetSizeDelta(Vector2(300, 140));
    rect.SetAnchoredPosition(Vector2(x, 130));
    auto& image = rect.Owner().AddComponent<Image>();
    auto& button = rect.Owner().AddComponent<Button>();
    UiLook::StyleButton(image, button, Color(color));
    AddLabel(rect, name, 60, UiLook::Cream());
    return button;
}

}  // namespace

SceneObject& QuitQuestion::Open(World& world) {
    RectTransform& root = CreateUiObject("Quit Question");
    SceneObject& question = root.Owner();
    auto& canvas = question.AddComponent<Canvas>();
    canvas.SetSortingOrder(SORTING_ORDER);
    question.AddComponent<CanvasScaler>();

    // The dimmed screen catches every touch that misses the question.
    RectTransform& shade = CreateUiObject("Shade", root);
    shade.Stretch();
    shade.Owner().AddComponent<Image>().SetColor(Color(0, 0, 0, 0.55f));

    RectTransform& panel = CreateUiObject("Panel", root);
    panel.SetAnchors(Vector2(0.5f), Vector2(0.5f));
    panel.SetSizeDelta(Vector2(820, 520));
    UiLook::StylePanel(panel.Owner().AddComponent<Image>());
    RectTransform& title = CreateUiObject("Title", panel);
    // Stretched along the panel's top edge with its pivot there, so a width delta of 0 means full
    // width and the title hangs 260 down.
    title.SetAnchors(Vector2(0, 1), Vector2(1, 1));
    title.SetPivot(Vector2(0.5f, 1));
    title.SetSizeDelta(Vector2(0, 260));
    AddLabel(title, "Quit the game?", 72, UiLook::DarkText());

    // Switched off at once, so that it takes no more touches or back presses
    // before it is gone at the end of the frame.
    Ref<SceneObject> self(&question);
    // The No button and the back handler share this closure. Its reference is tested first because
    // the object may already be gone. The world is captured by reference and must outlive the
    // listeners.
    auto close = [self, &world] {
        if (!self)
            return;
        self->SetActive(false);
        world.Destroy(*self);
    };
    AddAnswer(panel, "Yes", -180, UiLook::Orange()).onClick.AddListener([&world] { world.Quit(); });
    AddAnswer(panel, "No", 180, UiLook::Green()).onClick.AddListener(close);
    // Back again answers no.
    question.AddComponent<BackHandler>().onBack.AddListener(close);
    return question;
}

}  // namespace engine
