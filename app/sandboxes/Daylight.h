#pragma once

namespace engine {
class World;
}

namespace bowsiege {

// The sandboxes' shared outdoor light: the scene lighting of a bright day
// (bluish shadows, warm ambient, pale haze) and a sun from the upper left.
void AddDaylight(engine::World& world);

}  // namespace bowsiege
