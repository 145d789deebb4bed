#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class RenderSystem;

enum class LightType { Directional, Point };

// A directional light shines along its object's +z; a point light from its
// position, fading to nothing at Range(). The brightest directional light is
// the scene's sun for the Lit shader.
class Light final : public Cloneable<Light, Component> {
public:
    Light() = default;
    Light(const Light& other);
    ~Light() override;

    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    // Point lights: metres.
    float Range() const { return range_; }
    void SetRange(float range) { range_ = range; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    LightType type_ = LightType::Directional;
    Color color_ = colors::WHITE;
    float intensity_ = 1;
    float range_ = 10;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
