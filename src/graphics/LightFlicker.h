#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Light.h"

namespace Bowsiege {

// Sets the light's intensity to a random value in [minIntensity, maxIntensity] every frame.
class LightFlicker final : public engine::Cloneable<LightFlicker> {
public:
    float minIntensity = 2;
    float maxIntensity = 3;
    engine::Ref<engine::Light> light;

protected:
    void Update() override;
};

}  // namespace Bowsiege
