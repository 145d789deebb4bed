#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A coloured rectangle, or a sprite tinted by the colour.
class Image final : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    const Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(const Sprite* sprite) { sprite_ = Ref<Sprite>(sprite); }
    void SetSprite(const Sprite& sprite) { SetSprite(&sprite); }
    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0 fills from the left (or bottom), 1 from the right (or top).
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    // Scales a sliced sprite's borders down (above 1) or up (below 1).
    float PixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) { ppuMultiplier_ = v > 0.01f ? v : 0.01f; }
    // Sizes the rectangle to the sprite.
    void SetNativeSize();

    void Populate(UiMesh& mesh) const override;
    float PreferredWidth() const override { return sprite_ ? sprite_->Size().x : 0; }
    float PreferredHeight() const override { return sprite_ ? sprite_->Size().y : 0; }

private:
    Ref<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    float ppuMultiplier_ = 1;
};

}  // namespace engine
