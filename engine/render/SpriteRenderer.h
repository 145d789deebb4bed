#pragma once

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A flat picture in the world: the sprite (or a plain square when there is
// none) tinted by Color(), centred on the object in its xy plane, or turned
// to face the camera as a billboard. Its size in metres is the sprite's
// pixels over its pixels per unit (1 x 1 without a sprite), times the
// object's scale. Sprites that share a texture and material are drawn
// together in one call.
class SpriteRenderer final : public Cloneable<SpriteRenderer, Renderer> {
public:
    const Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(const Sprite* sprite) { sprite_ = Ref<Sprite>(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool v) { flipX_ = v; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool v) { flipY_ = v; }
    bool Billboard() const { return billboard_; }
    void SetBillboard(bool v) { billboard_ = v; }

    // In metres, before the object's scale.
    Vector2 Size() const;
    Bounds WorldBounds() const override;

protected:
    ShaderKind DefaultShader() const override { return ShaderKind::Unlit; }
    BlendMode DefaultBlend() const override { return BlendMode::Transparent; }

private:
    Ref<Sprite> sprite_;
    Color color_ = colors::WHITE;
    bool flipX_ = false;
    bool flipY_ = false;
    bool billboard_ = false;
};

}  // namespace engine
