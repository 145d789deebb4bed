#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

class Image;
class Selectable;

// A picture cut from a texture. `pixelRect` is in the texture's pixels with the
// origin at its top-left corner (rows as stored); `border` (left, bottom, right,
// top, in pixels) marks the edges that a sliced image keeps unstretched.
class Sprite final : public Object {
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect pixelRect,
           Vector4 border = Vector4(0), float pixelsPerUnit = 100);
    // The whole texture.
    Sprite(std::string name, std::shared_ptr<Texture> texture, Vector4 border = Vector4(0),
           float pixelsPerUnit = 100);

    const Texture* GetTexture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& SharedTexture() const { return texture_; }
    Rect PixelRect() const { return rect_; }
    Vector4 Border() const { return border_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The sprite's size in interface units (100 pixels per unit is one unit per pixel).
    Vector2 Size() const { return rect_.Size() * (100.0f / pixelsPerUnit_); }
    // Texture coordinates (v down from the top row) of a point given in
    // fractions of the sprite, (0, 0) its lower-left corner.
    Vector2 Uv(Vector2 fraction) const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector4 border_;
    float pixelsPerUnit_;
};

// The shared pictures of the game's widgets, drawn here rather than loaded:
// rounded panels and buttons in the game's look, and a disc.
class UiLook {
public:
    static constexpr float PANEL_RADIUS = 24;
    static constexpr float OUTLINE = 6;
    static constexpr float BUTTON_EDGE = 6;

    static Vector4 Hex(const char* rgb, float alpha = 1);
    static Vector4 Cream() { return Hex("#FFF6E5"); }
    static Vector4 Outline() { return Hex("#4A2F1B"); }
    static Vector4 Green() { return Hex("#5CC24A"); }
    static Vector4 Orange() { return Hex("#F29B30"); }
    static Vector4 Grey() { return Hex("#9A9A9A"); }
    static Vector4 DarkText() { return Hex("#4A2F1B"); }

    // A cream panel with a dark brown outline, for a sliced image.
    static const Sprite& Panel();
    // A white rounded button face over a darker bottom edge, tinted by the image colour.
    static const Sprite& Button();
    // A white disc.
    static const Sprite& Circle();
    // A white rounded rectangle without outline.
    static const Sprite& Rounded();

    // Gives a button the game's look: a sliced rounded face in `color` on a
    // darker bottom edge, sinking onto the edge while pressed.
    static void StyleButton(Image& image, Selectable& button, Color color);
    // Gives an image the cream panel look.
    static void StylePanel(Image& image);
};

}  // namespace engine
