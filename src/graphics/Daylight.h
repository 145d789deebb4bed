#pragma once

namespace engine {
class World;
}

namespace Bowsiege {

class SceneLighting;

// The outdoor light of the battle and the sandboxes: the scene lighting of a bright
// day (bluish shadows, warm ambient, pale haze) and a sun from the upper left.
// Returns the scene lighting, for a scene to fit the haze to its camera.
SceneLighting& AddDaylight(engine::World& world);

}  // namespace Bowsiege
