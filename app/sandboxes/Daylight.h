#pragma once

#include "graphics/Daylight.h"

namespace bowsiege {

// The sandboxes share the battle's daylight.
using Bowsiege::AddDaylight;

}  // namespace bowsiege
