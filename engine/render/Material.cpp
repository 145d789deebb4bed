/*
 * Keeps shader inputs by name, as typed values and shared textures, and forwards the global set to
 * the current world's RenderSystem. A value lives in one Vector4 whatever its kind, and the kind
 * matters only when ShaderValue prepares it for a shader.
 */
#include "engine/render/Material.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Colours stay in gamma space in storage, so GetColor returns what was set; only this read
// converts them.
Vector4 ShaderParameter::ShaderValue() const {
    return kind == ShaderParameterKind::Color ? colors::GammaToLinear(value) : value;
}

// Setting a name again replaces its kind as well as its value.
void ShaderParameters::SetFloat(const std::string& name, float value) {
    values_[name] = {ShaderParameterKind::Float, Vector4(value, 0, 0, 0)};
}
void ShaderParameters::SetVector(const std::string& name, const Vector4& value) {
    values_[name] = {ShaderParameterKind::Vector, value};
}
void ShaderParameters::SetColor(const std::string& name, const Color& value) {
    values_[name] = {ShaderParameterKind::Color, value};
}
// The pointer refers into values_, so use it before the parameters change.
const ShaderParameter* ShaderParameters::Find(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}
// The kind isn't checked: a vector yields its x, and a missing name 0.
float ShaderParameters::GetFloat(const std::string& name) const {
    auto* p = Find(name);
    return p ? p->value.x : 0.0f;
}
Vector4 ShaderParameters::GetVector(const std::string& name) const {
    auto* p = Find(name);
    return p ? p->value : Vector4(0);
}
Color ShaderParameters::GetColor(const std::string& name) const {
    return GetVector(name);
}

// Without this, _MainColor would read as the all-zero fallback.
Material::Material(std::string name, ShaderKind shader) : Object(std::move(name)), shader_(shader) {
    SetColor("_MainColor", colors::WHITE);
}

// Null erases the entry, so textures_ never stores an empty pointer.
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture)
        textures_[name] = std::move(texture);
    else
        textures_.erase(name);
}

const Texture* Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

// Looked up on each call, so globals follow whichever world is current.
ShaderParameters& Shader::Globals() {
    return World::Current().System<RenderSystem>().Globals();
}
void Shader::SetGlobalFloat(const std::string& name, float value) {
    Globals().SetFloat(name, value);
}
void Shader::SetGlobalVector(const std::string& name, const Vector4& value) {
    Globals().SetVector(name, value);
}
void Shader::SetGlobalColor(const std::string& name, const Color& value) {
    Globals().SetColor(name, value);
}
float Shader::GetGlobalFloat(const std::string& name) {
    return Globals().GetFloat(name);
}
Vector4 Shader::GetGlobalVector(const std::string& name) {
    return Globals().GetVector(name);
}
Color Shader::GetGlobalColor(const std::string& name) {
    return Globals().GetColor(name);
}

}  // namespace engine
