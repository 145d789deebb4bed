/*
 * Hands the world on to the daylight setup in the Bowsiege namespace.
 */
#include "app/sandboxes/Daylight.h"

#include "graphics/Daylight.h"

namespace bowsiege {

void AddDaylight(engine::World& world) {
    Bowsiege::AddDaylight(world);
}

}  // namespace bowsiege
