/*
 * Turns a DaylightLook into a SceneLighting object and a separate sun object in the given world.
 */
#include "graphics/Daylight.h"

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "graphics/SceneLighting.h"

namespace Bowsiege {

using namespace engine;

SceneLighting& AddDaylight(World& world, const DaylightLook& look) {
    auto& lighting = world.CreateObject("Scene Lighting").AddComponent<SceneLighting>();
    lighting.shadowColor = look.shadowColor;
    // The strength takes the alpha slot, so the look colour's own alpha is dropped.
    lighting.environmentColor = Color(Vector3(look.rimColor), look.rimStrength);
    lighting.fogColor = Color(Vector3(look.hazeColor), look.hazeStrength);
    lighting.fogHeight = look.hazeHeight;
    lighting.fogGradation = look.hazeGradation;
    lighting.fogStart = look.hazeStart;
    lighting.fogDepth = look.hazeDepth;

    SceneObject& sun = world.CreateObject("Sun");
    // Normalised here, so a look may give a direction of any length but zero.
    sun.GetTransform().SetRotation(math::LookRotation(glm::normalize(look.sunDirection)));
    sun.AddComponent<Light>().SetIntensity(look.sunIntensity);
    return lighting;
}

}  // namespace Bowsiege
