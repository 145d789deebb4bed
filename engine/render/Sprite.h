#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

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

}  // namespace engine
