#include "graphics/SceneLighting.h"

#include "engine/render/Material.h"

namespace Bowsiege {

void SceneLighting::Apply() const {
    // The shadow tint goes as a plain vector with its alpha cleared: the
    // shaders blend by it, and a vector skips the colour-space conversion.
    engine::Shader::SetGlobalVector("_ShadowColor",
                                    {shadowColor.x, shadowColor.y, shadowColor.z, 0});
    engine::Shader::SetGlobalColor("_RimColor", environmentColor);
    engine::Shader::SetGlobalColor("_FogColor", fogColor);
    engine::Shader::SetGlobalFloat("_FogHeight", fogHeight);
    engine::Shader::SetGlobalFloat("_FogGradation", fogGradation);
    engine::Shader::SetGlobalFloat("_FogStart", fogStart);
    engine::Shader::SetGlobalFloat("_FogDepth", fogDepth);
}

}  // namespace Bowsiege
