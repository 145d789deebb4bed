/*
 * Works out a sprite's size in the world and the box around it, from the corners when flat or from
 * a radius when it is a billboard.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Vector2 SpriteRenderer::Size() const {
    const Sprite* sprite = sprite_.Get();
    if (!sprite)
        return {1, 1};
    return sprite->PixelRect().Size() / sprite->PixelsPerUnit();
}

Bounds SpriteRenderer::WorldBounds() const {
    Vector2 size = Size();
    const Transform& t = GetTransform();
    if (billboard_) {
        Vector3 s = glm::abs(t.LossyScale());
        // Half the diagonal reaches the corners at any turn: 3 x 4 gives r = 2.5.
        float r = 0.5f * glm::length(Vector2(size.x * s.x, size.y * s.y));
        return Bounds(t.Position(), Vector3(2 * r));
    }
    Bounds local;
    local.extents = Vector3(size * 0.5f, 0.0f);
    return TransformBounds(local, t.LocalToWorldMatrix());
}

}  // namespace engine
