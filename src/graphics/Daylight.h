#pragma once

namespace engine {
class World;
}

namespace Bowsiege {

// The outdoor light of the battle and the sandboxes: the scene lighting of a bright
// day (bluish shadows, warm ambient, pale haze) and a sun from the upper left.
void AddDaylight(engine::World& world);

}  // namespace Bowsiege
