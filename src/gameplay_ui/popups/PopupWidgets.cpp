/*
 * Builds the objects popups are drawn from, as children of a given parent placed by anchor and
 * size. Box is the shared first step of the labels, pictures and buttons, and BrightLabel is a
 * Label with its colours replaced. Panel makes the root, which has to exist and have its size
 * before Ribbon or CloseButton can be put on it. Labels, pictures and the ribbon switch raycasts
 * off, so a press on a button's text still reaches the button.
 */
#include "gameplay_ui/popups/PopupWidgets.h"

#include "engine/core/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiLook.h"
#include "graphics/Pictures.h"

namespace Bowsiege::popup_widgets {

using namespace engine;

namespace {

constexpr float RIBBON_HEIGHT = 150;
// Stick-out on each side of the panel, so the ribbon is twice this wider than the panel.
constexpr float RIBBON_OVERHANG = 40;
constexpr int TITLE_SIZE = 76;
constexpr float CLOSE_SIZE = 130;
constexpr float LETTER_OUTLINE = 4;

// Both anchors sit on one point, so the size delta is the full size and does not grow with the
// parent.
RectTransform& Box(RectTransform& parent, const std::string& name, Vector2 anchor, Vector2 size) {
    RectTransform& rect = CreateUiObject(name, parent);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    return rect;
}

}  // namespace

RectTransform& Panel(World& world, const std::string& name, Vector2 size) {
    SceneObject& root = world.CreateTemplate(name);
    RectTransform& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    UiLook::StylePanel(root.AddComponent<Image>());
    return rect;
}

void Ribbon(RectTransform& panel, const std::string& title, Color color) {
    RectTransform& ribbon = CreateUiObject("Ribbon", panel);
    ribbon.SetAnchors(Vector2(0, 1), Vector2(1, 1));
    ribbon.SetPivot(Vector2(0.5f, 0.5f));
    // The anchors span the panel's width and the size delta adds to it: a panel 800 wide gets a
    // ribbon of 800 + 2 * 40 = 880.
    ribbon.SetSizeDelta(Vector2(2 * RIBBON_OVERHANG, RIBBON_HEIGHT));
    // With the centre 20 below the top edge, the 150 high ribbon reaches 55 above the edge and 95
    // below it.
    ribbon.SetAnchoredPosition(Vector2(0, -20));
    Image& face = ribbon.Owner().AddComponent<Image>();
    face.SetSprite(UiLook::Button());
    face.SetType(Image::Type::Sliced);
    face.SetColor(color);
    face.SetRaycastTarget(false);
    // The title's box takes its width from the size delta, which is the real width only while the
    // panel's anchors are not stretched.
    BrightLabel(ribbon, "Title", title, TITLE_SIZE, Vector2(0.5f, 0.55f),
                Vector2(panel.SizeDelta().x, RIBBON_HEIGHT));
}

Text& Label(RectTransform& parent, const std::string& name, const std::string& text, int size,
            Vector2 anchor, Vector2 box) {
    Text& label = Box(parent, name, anchor, box).Owner().AddComponent<Text>();
    label.SetText(text);
    label.SetFont(Font::Bold());
    label.SetFontSize(size);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetColor(UiLook::DarkText());
    label.SetRaycastTarget(false);
    return label;
}

Text& BrightLabel(RectTransform& parent, const std::string& name, const std::string& text, int size,
                  Vector2 anchor, Vector2 box) {
    Text& label = Label(parent, name, text, size, anchor, box);
    label.SetColor(colors::WHITE);
    label.SetOutline(UiLook::Outline(), LETTER_OUTLINE);
    return label;
}

// The picture's key doubles as the object's name. The size is a limit: the aspect is kept, so the
// image may fill less of it.
Image& Picture(RectTransform& parent, std::string_view picture, Vector2 anchor, Vector2 size) {
    Image& image = Box(parent, std::string(picture), anchor, size).Owner().AddComponent<Image>();
    image.SetSprite(Pictures::Shared().Get(picture));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

Button& RaisedButton(RectTransform& parent, const std::string& name, const std::string& text,
                     Color color, Vector2 anchor, Vector2 size) {
    RectTransform& rect = Box(parent, name, anchor, size);
    Image& face = rect.Owner().AddComponent<Image>();
    Button& button = rect.Owner().AddComponent<Button>();
    UiLook::StyleButton(face, button, color);
    // An empty text makes no label object at all, leaving the face bare.
    if (!text.empty())
        BrightLabel(rect, "Label", text, 60, Vector2(0.5f, 0.54f), size);
    return button;
}

Button& CloseButton(RectTransform& panel) {
    RectTransform& rect = Box(panel, "Close", Vector2(1, 1), Vector2(CLOSE_SIZE));
    rect.SetAnchoredPosition(Vector2(-10, 10));
    Button& button = UiLook::MakeCloseButton(rect);
    BrightLabel(rect, "Cross", "X", 64, Vector2(0.5f, 0.52f), Vector2(CLOSE_SIZE));
    return button;
}

}  // namespace Bowsiege::popup_widgets
