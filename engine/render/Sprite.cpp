/*
 * Covers a whole texture or a part of it with a sprite and turns fractions of that sprite into
 * texture coordinates, swapping a pixels-per-unit value that is not positive for 100.
 */
#include "engine/render/Sprite.h"

#include <utility>

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect pixelRect, Vector4 border,
               float pixelsPerUnit)
    : Object(std::move(name)),
      texture_(std::move(texture)),
      rect_(pixelRect),
      border_(border),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100) {}

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Vector4 border,
               float pixelsPerUnit)
    : Sprite(
          std::move(name), texture,
          Rect(0, 0, texture ? float(texture->Width()) : 0, texture ? float(texture->Height()) : 0),
          border, pixelsPerUnit) {}

Vector2 Sprite::Uv(Vector2 f) const {
    if (!texture_ || texture_->Width() == 0 || texture_->Height() == 0)
        return f;
    float u = (rect_.x + f.x * rect_.width) / float(texture_->Width());
    // Fractions rise from the bottom but rows run down, so f.y = 0 gives the rectangle's lower
    // edge, rect_.y + height.
    float v = (rect_.y + (1.0f - f.y) * rect_.height) / float(texture_->Height());
    return {u, v};
}

}  // namespace engine
