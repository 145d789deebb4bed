/*
 * Turns an image's settings into textured quads. Populate takes the rectangle from the
 * RectTransform, may shrink it to the sprite's aspect ratio, then emits up to nine quads for a
 * sliced sprite with borders or a single quad otherwise, cut short when the type is Filled.
 * Positions and texture coordinates are worked out as matching pairs, so a change to one usually
 * needs the same change to the other.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (auto* rt = GetRectTransform(); rt && sprite_) {
        // Joined anchors make the size delta the whole size; with stretched anchors a share of the
        // parent's size would be added.
        rt->SetAnchorMax(rt->AnchorMin());
        rt->SetSizeDelta(sprite_->Size());
    }
}

void Image::Populate(UiMesh& mesh) const {
    RectTransform* rt = GetRectTransform();
    if (!rt)
        return;
    Rect r = rt->GetRect();
    Vector4 color = Color() * Tint();
    const Sprite* sprite = sprite_.Get();
    mesh.SetTexture(sprite ? sprite->GetTexture() : nullptr);
    auto uv = [&](Vector2 f) { return sprite ? sprite->Uv(f) : f; };

    if (preserveAspect_ && sprite && sprite->Size().x > 0 && sprite->Size().y > 0) {
        float aspect = sprite->Size().x / sprite->Size().y;
        Vector2 size = r.Size();
        // The side that is too long gives way, and the pivot decides where the spare room goes. A
        // 200 by 100 rectangle with a square sprite becomes 100 by 100, moved right by 50 at pivot
        // 0.5.
        Vector2 fitted = size.x / size.y > aspect ? Vector2(size.y * aspect, size.y)
                                                  : Vector2(size.x, size.x / aspect);
        Vector2 pivot = rt->Pivot();
        r = Rect(r.x + (size.x - fitted.x) * pivot.x, r.y + (size.y - fitted.y) * pivot.y, fitted.x,
                 fitted.y);
    }

    if (type_ == Type::Sliced && sprite && sprite->Border() != Vector4(0)) {
        // Borders in interface units, shrunk together when the rectangle is too small for them.
        Vector4 b = sprite->Border() * (100.0f / sprite->PixelsPerUnit()) / ppuMultiplier_;
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, so the inner edges
        // meet instead of crossing.
        float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
        float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
        b.x *= sx;
        b.z *= sx;
        b.y *= sy;
        b.w *= sy;
        Vector2 spriteSize = sprite->PixelRect().Size();
        Vector4 bf =
            sprite->Border() / Vector4(spriteSize.x, spriteSize.y, spriteSize.x, spriteSize.y);
        float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
        float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
        float us[4] = {0, bf.x, 1 - bf.z, 1};
        float vs[4] = {0, bf.y, 1 - bf.w, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j])
                    continue;
                mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, uv({us[i], vs[j]}),
                             uv({us[i + 1], vs[j + 1]}), color);
            }
        return;
    }

    Vector2 lo(0), hi(1);
    if (type_ == Type::Filled) {
        int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        // The same fractions cut both the quad and its texture coordinates, so a partial fill
        // reveals part of the sprite rather than squeezing it. An amount of 0.25 from origin 1
        // draws from 0.75 to 1.
        if (fillOrigin_ == 0)
            hi[axis] = fillAmount_;
        else
            lo[axis] = 1 - fillAmount_;
        if (fillAmount_ <= 0)
            return;
    }
    Vector2 min = r.Min() + lo * r.Size(), max = r.Min() + hi * r.Size();
    mesh.AddQuad(min, max, uv(lo), uv(hi), color);
}

}  // namespace engine
