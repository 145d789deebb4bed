#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A ribbon left behind by a moving object: a point is dropped whenever the
// object has moved MinVertexDistance() since the last one, and points older
// than Time() seconds (game time) fall away. Width and colour run from the
// head (start) to the tail (end). Its material's "Alpha" float (1 when
// unset) scales the whole ribbon's opacity; the arrows fade their trails
// with it.
class TrailRenderer final : public Cloneable<TrailRenderer, Renderer> {
public:
    TrailRenderer() = default;
    // A copy starts without points, where its own object is.
    TrailRenderer(const TrailRenderer& other);

    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    Color StartColor() const { return startColor_; }
    void SetStartColor(const Color& c) { startColor_ = c; }
    Color EndColor() const { return endColor_; }
    void SetEndColor(const Color& c) { endColor_ = c; }
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
    // While false no new points are added; the old ones still fade away.
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool v) { emitting_ = v; }

    void Clear() { points_.clear(); }
    // Points left behind; while emitting, the ribbon runs on from the last to the object.
    int PositionCount() const { return int(points_.size()); }
    Vector3 GetPosition(int index) const { return points_.at(size_t(index)).position; }

    // Drops and ages points; the render system calls it once per frame.
    void Advance(double now);
    Bounds WorldBounds() const override;

    struct Point {
        Vector3 position;
        double time;
    };
    const std::vector<Point>& Points() const { return points_; }

protected:
    void OnEnable() override;
    ShaderKind DefaultShader() const override { return ShaderKind::Unlit; }
    BlendMode DefaultBlend() const override { return BlendMode::Transparent; }

private:
    float time_ = 5;
    float startWidth_ = 1;
    float endWidth_ = 0;
    Color startColor_ = colors::WHITE;
    Color endColor_{1, 1, 1, 0};
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    std::vector<Point> points_;  // oldest first
};

}  // namespace engine
