#pragma once

namespace engine {
class World;
}

namespace bowsiege {

// The sandboxes' outdoor light: the battle's daylight (bluish shadows, warm
// ambient, pale haze, a sun from the upper left).
void AddDaylight(engine::World& world);

}  // namespace bowsiege
