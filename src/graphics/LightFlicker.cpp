/*
 * Rerolls a light's intensity each frame, doing nothing while none is assigned.
 */
#include "graphics/LightFlicker.h"

#include "engine/core/Random.h"

namespace Bowsiege {

void LightFlicker::Update() {
    if (light)
        light->SetIntensity(engine::Random::Range(minIntensity, maxIntensity));
}

}  // namespace Bowsiege
