#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// The shaders a material can use. Lit is the game's stylised shader: flat
// low-poly shading from the directional light, the shadow side tinted by
// "_ShadowColor", a rim of "_RimColor", point lights and height fog. Unlit
// draws "_MainColor" times the vertex colour and "_MainTex"; sprites, trails
// and particles use it.
enum class ShaderKind { Lit, Unlit };
enum class BlendMode { Opaque, Transparent, Additive };

// A parameter's kind decides how it reaches the shaders: colours are
// converted from gamma to linear space, vectors and floats pass unchanged.
enum class ShaderParameterKind { Float, Vector, Color };

struct ShaderParameter {
    ShaderParameterKind kind = ShaderParameterKind::Vector;
    Vector4 value{0};  // a float is stored in x
    // What the shader receives.
    Vector4 ShaderValue() const;
};

// Named parameters, shared by materials and the global shader parameters.
class ShaderParameters {
public:
    void SetFloat(const std::string& name, float value);
    void SetVector(const std::string& name, const Vector4& value);
    void SetColor(const std::string& name, const Color& value);
    // Absent parameters read as 0 (colours and vectors as (0, 0, 0, 0)).
    float GetFloat(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    bool Has(const std::string& name) const { return values_.count(name) > 0; }
    const ShaderParameter* Find(const std::string& name) const;
    void Remove(const std::string& name) { values_.erase(name); }
    const std::unordered_map<std::string, ShaderParameter>& All() const { return values_; }

private:
    std::unordered_map<std::string, ShaderParameter> values_;
};

// A shader with its parameter values. Renderers hold materials through
// shared pointers: many renderers draw with one shared material, and a
// renderer's GetMaterial() gives it a copy of its own (see Renderer).
class Material final : public Object {
public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
    Material(const Material& other) = default;

    ShaderKind Shader() const { return shader_; }
    void SetShader(ShaderKind shader) { shader_ = shader; }
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }
    bool IsTransparent() const { return blend_ != BlendMode::Opaque; }

    void SetFloat(const std::string& name, float value) { parameters_.SetFloat(name, value); }
    void SetVector(const std::string& name, const Vector4& value) {
        parameters_.SetVector(name, value);
    }
    void SetColor(const std::string& name, const Color& value) {
        parameters_.SetColor(name, value);
    }
    float GetFloat(const std::string& name) const { return parameters_.GetFloat(name); }
    Vector4 GetVector(const std::string& name) const { return parameters_.GetVector(name); }
    Color GetColor(const std::string& name) const { return parameters_.GetColor(name); }
    bool HasProperty(const std::string& name) const {
        return parameters_.Has(name) || textures_.count(name);
    }
    const ShaderParameters& Parameters() const { return parameters_; }

    // "_MainColor", white unless set.
    Color MainColor() const { return GetColor("_MainColor"); }
    void SetMainColor(const Color& c) { SetColor("_MainColor", c); }

    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    const Texture* GetTexture(const std::string& name) const;
    // "_MainTex".
    const Texture* MainTexture() const { return GetTexture("_MainTex"); }

private:
    ShaderKind shader_;
    BlendMode blend_ = BlendMode::Opaque;
    ShaderParameters parameters_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

// Global shader parameters of the current world: every material's shader
// reads them where the material does not set the parameter itself.
class Shader {
public:
    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalVector(const std::string& name, const Vector4& value);
    static void SetGlobalColor(const std::string& name, const Color& value);
    static float GetGlobalFloat(const std::string& name);
    static Vector4 GetGlobalVector(const std::string& name);
    static Color GetGlobalColor(const std::string& name);
    static ShaderParameters& Globals();
};

}  // namespace engine
