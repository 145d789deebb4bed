/*
 * Paints the widget pictures pixel by pixel with a Raster, turns them into textures and wraps
 * those in sprites that are built on first request and then shared by reference. The styling
 * functions assign these sprites, a tint and a press depth to components that UiSystem later
 * draws, so one grey and white button picture serves buttons of different colours.
 */
#include "engine/ui/UiLook.h"

#include <cstdlib>

#include "engine/render/Raster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Skips a leading '#' and reads the rest as one hexadecimal number: "#F29B30" gives 242, 155 and
// 48, or about 0.95, 0.61 and 0.19. The short form is not expanded: "#FFF" reads as 0x000FFF and
// loses its red.
Vector4 UiLook::Hex(const char* rgb, float alpha) {
    unsigned long v = std::strtoul(rgb[0] == '#' ? rgb + 1 : rgb, nullptr, 16);
    return Vector4(float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f,
                   float(v & 0xFF) / 255.0f, alpha);
}

namespace {

constexpr int SIZE = 72;  // texture side; the slicing borders keep the corners at 1:1
const Rect BODY(1, 1, SIZE - 2, SIZE - 2);

std::shared_ptr<Texture> PanelTexture() {
    Raster r(SIZE, SIZE);
    Shape body = Shape::RoundedBox(BODY, UiLook::PANEL_RADIUS);
    r.Fill(body, UiLook::Outline());
    // Painted second and shrunk by 6, so the brown below stays visible only as a rim.
    r.Fill(body.Grown(-UiLook::OUTLINE), UiLook::Cream());
    return r.ToTexture("UI Panel");
}

std::shared_ptr<Texture> ButtonTexture() {
    Raster r(SIZE, SIZE);
    // The tint multiplies this grey, so the edge stays a darker shade of the button's own colour.
    r.Fill(Shape::RoundedBox(BODY, UiLook::PANEL_RADIUS), Color(0.72f, 0.72f, 0.72f, 1));
    // The face sits on the edge: the same shape with the edge's height showing below it.
    Rect face(BODY.x, BODY.y, BODY.width, BODY.height - UiLook::BUTTON_EDGE);
    r.Fill(Shape::RoundedBox(face, UiLook::PANEL_RADIUS), colors::WHITE);
    return r.ToTexture("UI Button");
}

std::shared_ptr<Texture> WhiteTexture(const char* name, const Shape& shape) {
    Raster r(SIZE, SIZE);
    r.Fill(shape, colors::WHITE);
    return r.ToTexture(name);
}

}  // namespace

const Sprite& UiLook::Panel() {
    // The border is 72 * 0.5 - 4 = 32 on each side. It covers the 1 pixel inset plus the corner
    // radius of 24, and leaves 8 pixels in the middle to stretch.
    static const Sprite sprite("UI Panel", PanelTexture(), Vector4(SIZE * 0.5f - 4));
    return sprite;
}

const Sprite& UiLook::Button() {
    static const Sprite sprite("UI Button", ButtonTexture(), Vector4(SIZE * 0.5f - 4));
    return sprite;
}

const Sprite& UiLook::Circle() {
    static const Sprite sprite(
        "UI Circle",
        WhiteTexture("UI Circle", Shape::Circle(Vector2(SIZE * 0.5f), SIZE * 0.5f - 1)));
    return sprite;
}

const Sprite& UiLook::Rounded() {
    static const Sprite sprite("UI Rounded",
                               WhiteTexture("UI Rounded", Shape::RoundedBox(BODY, PANEL_RADIUS)),
                               Vector4(SIZE * 0.5f - 4));
    return sprite;
}

void UiLook::StyleButton(Image& image, Selectable& button, Color color) {
    image.SetSprite(Button());
    image.SetType(Image::Type::Sliced);
    image.SetColor(color);
    button.SetPressDepth(BUTTON_EDGE);
}

void UiLook::StylePanel(Image& image) {
    image.SetSprite(Panel());
    image.SetType(Image::Type::Sliced);
    image.SetColor(Color(1));
}

engine::Button& UiLook::MakeCloseButton(RectTransform& rect) {
    Image& ring = rect.Owner().AddComponent<Image>();
    ring.SetSprite(Circle());
    ring.SetColor(Outline());
    engine::Button& button = rect.Owner().AddComponent<engine::Button>();
    button.SetPressDepth(BUTTON_EDGE);
    // The dark ring keeps the disc readable on a cream panel, on the sky and on a dark backdrop.
    RectTransform& face = CreateUiObject("Face", rect);
    face.Stretch();
    face.SetOffsetMin(Vector2(OUTLINE));
    face.SetOffsetMax(Vector2(-OUTLINE));
    Image& disc = face.Owner().AddComponent<Image>();
    disc.SetSprite(Circle());
    disc.SetColor(CloseRed());
    // The disc lies over the ring, so it must let hits through to the object that carries the
    // Button.
    disc.SetRaycastTarget(false);
    return button;
}

}  // namespace engine
