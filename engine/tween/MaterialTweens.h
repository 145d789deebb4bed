#pragma once

#include <string>

#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

// Header-only so that the tween library itself does not depend on the renderer;
// code that draws links engine_render anyway.
namespace engine {

// Fades a colour property of a material ("_MainColor", "_ShadowColor") to `end`.
// The tween stops, untouched, once the material is freed (with its renderer).
inline std::shared_ptr<ValueTween<Vector4>> TweenMaterialColor(Material& material,
                                                               const std::string& property,
                                                               const Color& end, float duration) {
    Material* m = &material;
    return TweenColor(
        &material, [m, property] { return m->GetColor(property); },
        [m, property](const Vector4& c) { m->SetColor(property, c); }, end, duration);
}

}  // namespace engine
