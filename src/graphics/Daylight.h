#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {
class World;
}

namespace Bowsiege {

class SceneLighting;

// The outdoor light of a bright day; content/battle.json's "daylight" tunes it.
// The defaults are the battle's, for the sandboxes built without content.
struct DaylightLook {
    // The way the sunlight travels: from the upper left and from behind the
    // camera, so that the faces towards the camera and the tops both show
    // their own colours.
    engine::Vector3 sunDirection{0.6f, -0.8f, 0.8f};
    // Above 1 so that a face lit at an angle, as the fronts and tops are,
    // still comes out at about its authored colour.
    float sunIntensity = 1.35f;
    engine::Color shadowColor = engine::colors::Hex("#7F8FC8");
    engine::Color rimColor = engine::colors::Hex("#FFF3D6");
    float rimStrength = 0.1f;
    // Height haze: full below hazeHeight - hazeGradation, none above hazeHeight;
    // none nearer than hazeStart, full from hazeDepth on.
    engine::Color hazeColor = engine::colors::Hex("#E6F6FF");
    float hazeStrength = 0.8f;
    float hazeHeight = 0.4f;
    float hazeGradation = 1.5f;
    float hazeStart = 180;
    float hazeDepth = 450;
};

// Adds the scene lighting of `look` and its sun. Returns the scene lighting, for
// a scene to fit the haze to its camera.
SceneLighting& AddDaylight(engine::World& world, const DaylightLook& look = {});

}  // namespace Bowsiege
