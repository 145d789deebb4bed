/*
 * Keeps a trail's list of timed points: each advance drops the expired ones, then may add the
 * object's position, and the bounds are built from what is left.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

// Fields are copied by hand to leave out points_, so a new setting must be added here too.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Cloneable(other),
      time_(other.time_),
      startWidth_(other.startWidth_),
      endWidth_(other.endWidth_),
      startColor_(other.startColor_),
      endColor_(other.endColor_),
      minVertexDistance_(other.minVertexDistance_),
      emitting_(other.emitting_) {}

void TrailRenderer::OnEnable() {
    // A trail that was away (pooled, hidden) must not draw a streak from where it was.
    points_.clear();
    Renderer::OnEnable();
}

void TrailRenderer::Advance(double now) {
    // Points are stored oldest first, so the expired ones are a run at the front. This comes
    // before the emitting check so that a stopped trail still shrinks.
    size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].time > double(time_)) ++expired;
    points_.erase(points_.begin(), points_.begin() + long(expired));
    if (!emitting_)
        return;
    Vector3 here = GetTransform().Position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance_)
        points_.push_back({here, now});
}

Bounds TrailRenderer::WorldBounds() const {
    if (points_.empty())
        return Renderer::WorldBounds();
    Bounds b(points_[0].position, Vector3(0));
    for (auto& p : points_) b.Encapsulate(p.position);
    b.extents += Vector3(0.5f * std::max(startWidth_, endWidth_));
    return b;
}

}  // namespace engine
