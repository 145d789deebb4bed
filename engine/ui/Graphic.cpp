/*
 * Turns interface quads into vertices, indices and draw commands in one shared output. Begin sets
 * the matrix, alpha and clip for what follows and SetTexture the texture; AddQuad then appends to
 * the last command while these settings match, or opens a new one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiMesh::Begin(const Matrix4& localToWorld, float alpha, const Rect* screenClip) {
    fresh_ = true;
    matrix_ = localToWorld;
    alpha_ = alpha;
    // The clip's y is flipped from bottom-up to top-down: y 100 with height 50 on a screen 1000
    // high starts at 850.
    if (screenClip)
        clip_ = Vector4(screenClip->x, screenHeight_ - (screenClip->y + screenClip->height),
                        screenClip->width, screenClip->height);
    else
        clip_ = Vector4(0, 0, 1e9f, 1e9f);
}

void UiMesh::SetTexture(const Texture* texture, bool alphaTexture) {
    texture_ = texture;
    alphaTexture_ = texture && alphaTexture;
}

UiDrawCommand& UiMesh::Command() {
    auto& commands = out_.commands;
    // fresh_ forces a new command after each Begin, even if the texture and clip are unchanged.
    if (fresh_ || commands.empty() || commands.back().texture != texture_ ||
        commands.back().alphaTexture != alphaTexture_ || commands.back().clipRect != clip_) {
        fresh_ = false;
        firstVertices_.push_back(uint32_t(out_.vertices.size()));
        UiDrawCommand c;
        c.texture = texture_;
        c.alphaTexture = alphaTexture_;
        c.firstIndex = uint32_t(out_.indices.size());
        c.clipRect = clip_;
        commands.push_back(c);
    }
    return commands.back();
}

Vector2 UiMesh::ToWindow(Vector2 local) const {
    Vector4 w = matrix_ * Vector4(local, 0, 1);
    return Vector2(w.x, screenHeight_ - w.y);
}

void UiMesh::AddQuad(Vector2 min, Vector2 max, Vector2 uvLowerLeft, Vector2 uvUpperRight,
                     Vector4 color) {
    color.w *= alpha_;
    // Leaving before Command() keeps an invisible quad from opening a command with no indices.
    if (color.w <= 0)
        return;
    // Must run before the vertices are added, since a new command records the current ends of both
    // lists as its start.
    UiDrawCommand& c = Command();
    auto base = uint32_t(out_.vertices.size());
    out_.vertices.push_back({ToWindow(min), uvLowerLeft, color});
    out_.vertices.push_back({ToWindow({min.x, max.y}), {uvLowerLeft.x, uvUpperRight.y}, color});
    out_.vertices.push_back({ToWindow(max), uvUpperRight, color});
    out_.vertices.push_back({ToWindow({max.x, min.y}), {uvUpperRight.x, uvLowerLeft.y}, color});
    // Corners run lower left, upper left, upper right, lower right. With base 8 the triangles are
    // 8, 9, 10 and 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out_.indices.push_back(base + i);
    c.indexCount += 6;
}

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(Owner());
}

Canvas* Graphic::GetCanvas() const {
    return NearestCanvas(GetTransform());
}

}  // namespace engine
