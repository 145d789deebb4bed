#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class Button;
class Image;
class RectTransform;
class Selectable;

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
    // The face of close buttons: never grey, which reads as disabled.
    static Vector4 CloseRed() { return Hex("#E0483D"); }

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
    // Makes `rect` a close button: a red disc in a dark ring that sinks while pressed. The
    // caller puts the cross on it.
    static engine::Button& MakeCloseButton(RectTransform& rect);
};

}  // namespace engine
