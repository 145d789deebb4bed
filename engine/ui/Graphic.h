#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/UiDrawData.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;

// Collects a graphic's quads, given in the graphic's own space, as window-pixel
// triangles of the frame's interface draw data.
class UiMesh {
public:
    UiMesh(UiDrawData& out, float screenHeight) : out_(out), screenHeight_(screenHeight) {}

    void SetTexture(const Texture* texture, bool alphaTexture = false);
    // uvLowerLeft belongs to `min`, uvUpperRight to `max`; v counts down from
    // the texture's top row, as its pixels are stored.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvLowerLeft, Vector2 uvUpperRight,
                 Vector4 color);

    // Set by the interface before each graphic; each graphic starts its own command.
    void Begin(const Matrix4& localToWorld, float alpha, const Rect* screenClip);
    // The first vertex of each command, beside the draw data's commands.
    const std::vector<uint32_t>& CommandFirstVertices() const { return firstVertices_; }

private:
    UiDrawCommand& Command();
    Vector2 ToWindow(Vector2 local) const;

    UiDrawData& out_;
    float screenHeight_;
    Matrix4 matrix_{1};
    float alpha_ = 1;
    Vector4 clip_{0, 0, 1e9f, 1e9f};
    const Texture* texture_ = nullptr;
    bool alphaTexture_ = false;
    bool fresh_ = true;
    std::vector<uint32_t> firstVertices_;
};

// Something drawn in the interface: a coloured or textured image, or text.
// The drawn colour is `Color() × Tint()` (the tint belongs to button looks)
// times the alpha of the enclosing canvas groups.
class Graphic : public Component, public ILayoutElement {
public:
    Vector4 Color() const { return color_; }
    void SetColor(Vector4 c) { color_ = c; }
    void SetColor(float r, float g, float b, float a = 1) { color_ = Vector4(r, g, b, a); }
    // Whether the graphic catches the pointer (the top-most one under it does).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    Vector4 Tint() const { return tint_; }
    void SetTint(Vector4 t) { tint_ = t; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas above (or on) this graphic's object.
    Canvas* GetCanvas() const;

    virtual void Populate(UiMesh& mesh) const = 0;
    // Whether a screen point inside the rectangle really hits (all of it, unless overridden).
    virtual bool HitTest(Vector2 localPoint) const { return true; }

private:
    Vector4 color_{1};
    Vector4 tint_{1};
    bool raycastTarget_ = true;
};

}  // namespace engine
