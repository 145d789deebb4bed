/*
 * Registers a light with its world's RenderSystem while enabled; disabling or destroying it
 * removes it if system_ is set.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// system_ stays null, so the copy doesn't inherit its source's registration.
Light::Light(const Light& other)
    : Cloneable(other),
      type_(other.type_),
      color_(other.color_),
      intensity_(other.intensity_),
      range_(other.range_) {}

Light::~Light() {
    if (system_)
        system_->Remove(*this);
}

void Light::OnEnable() {
    GetWorld().System<RenderSystem>().Add(*this);
}
void Light::OnDisable() {
    if (system_)
        system_->Remove(*this);
}

}  // namespace engine
