#include "engine/ui/UiLook.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {

Vector4 UiLook::Hex(const char* rgb, float alpha) {
    unsigned long v = std::strtoul(rgb[0] == '#' ? rgb + 1 : rgb, nullptr, 16);
    return Vector4(float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f,
                   float(v & 0xFF) / 255.0f, alpha);
}

namespace {

// Signed distance to a rounded rectangle centred at the origin (negative inside).
float RoundedBox(Vector2 p, Vector2 halfSize, float radius) {
    Vector2 q = glm::abs(p) - halfSize + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Paints a texture pixel by pixel: shade(x, y) gives straight-alpha RGBA for
// the pixel centre, y measured up from the bottom edge.
std::shared_ptr<Texture> Paint(const char* name, int w, int h,
                               const std::function<Vector4(Vector2)>& shade) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            Vector4 c = glm::clamp(shade(Vector2(float(x) + 0.5f, float(h - row) - 0.5f)),
                                   Vector4(0), Vector4(1));
            uint8_t* p = &px[(size_t(row) * size_t(w) + size_t(x)) * 4];
            for (int i = 0; i < 4; ++i) p[i] = uint8_t(std::lround(c[i] * 255.0f));
        }
    return std::make_shared<Texture>(name, w, h, std::move(px));
}

Vector4 Over(Vector4 top, Vector4 bottom) {
    float a = top.w + bottom.w * (1 - top.w);
    if (a <= 0)
        return Vector4(0);
    Vector3 rgb = (Vector3(top) * top.w + Vector3(bottom) * bottom.w * (1 - top.w)) / a;
    return Vector4(rgb, a);
}

constexpr int SIZE = 72;  // texture side; the slicing borders keep the corners at 1:1

}  // namespace

const Sprite& UiLook::Panel() {
    static const Sprite sprite(
        "UI Panel",
        Paint("UI Panel", SIZE, SIZE,
              [](Vector2 p) {
                  Vector2 c(SIZE * 0.5f), half(SIZE * 0.5f - 1);
                  float d = RoundedBox(p - c, half, PANEL_RADIUS);
                  Vector4 outline(Outline().x, Outline().y, Outline().z, Coverage(d));
                  Vector4 fill(Cream().x, Cream().y, Cream().z, Coverage(d + OUTLINE));
                  return Over(fill, outline);
              }),
        Vector4(SIZE * 0.5f - 4));
    return sprite;
}

const Sprite& UiLook::Button() {
    static const Sprite sprite("UI Button",
                               Paint("UI Button", SIZE, SIZE,
                                     [](Vector2 p) {
                                         Vector2 c(SIZE * 0.5f), half(SIZE * 0.5f - 1);
                                         float body = RoundedBox(p - c, half, PANEL_RADIUS);
                                         // The face sits on the edge: the same shape raised by the
                                         // edge's height.
                                         Vector2 faceCentre = c + Vector2(0, BUTTON_EDGE * 0.5f);
                                         float face = RoundedBox(
                                             p - faceCentre, half - Vector2(0, BUTTON_EDGE * 0.5f),
                                             PANEL_RADIUS);
                                         Vector4 edge(0.72f, 0.72f, 0.72f, Coverage(body));
                                         Vector4 top(1, 1, 1, Coverage(face));
                                         return Over(top, edge);
                                     }),
                               Vector4(SIZE * 0.5f - 4));
    return sprite;
}

const Sprite& UiLook::Circle() {
    static const Sprite sprite("UI Circle", Paint("UI Circle", SIZE, SIZE, [](Vector2 p) {
                                   float d =
                                       glm::length(p - Vector2(SIZE * 0.5f)) - (SIZE * 0.5f - 1);
                                   return Vector4(1, 1, 1, Coverage(d));
                               }));
    return sprite;
}

const Sprite& UiLook::Rounded() {
    static const Sprite sprite("UI Rounded",
                               Paint("UI Rounded", SIZE, SIZE,
                                     [](Vector2 p) {
                                         float d =
                                             RoundedBox(p - Vector2(SIZE * 0.5f),
                                                        Vector2(SIZE * 0.5f - 1), PANEL_RADIUS);
                                         return Vector4(1, 1, 1, Coverage(d));
                                     }),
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

}  // namespace engine
