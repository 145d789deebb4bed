#include "graphics/Daylight.h"

#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "graphics/SceneLighting.h"

namespace Bowsiege {

using namespace engine;

void AddDaylight(World& world) {
    auto& lighting = world.CreateObject("Scene Lighting").AddComponent<SceneLighting>();
    lighting.shadowColor = colors::Hex("#6F7FB8");
    lighting.environmentColor = colors::Hex("#FFF3D6", 0.35f);
    lighting.fogColor = colors::Hex("#E6F6FF", 0.8f);
    lighting.fogHeight = 0.4f;
    lighting.fogGradation = 1.5f;
    lighting.fogDepth = 30;

    SceneObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(math::LookRotation(Vector3(0.8f, -1.1f, 0.9f)));
    sun.AddComponent<Light>().SetIntensity(1.1f);
}

}  // namespace Bowsiege
