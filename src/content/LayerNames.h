#pragma once

#include "engine/content/ContentReader.h"

namespace Bowsiege {

// The game's layers as content names them ("hitMask": ["Default", "Ground"]).
// A mask is read as an array of these names.
int ReadLayerMask(engine::ContentValue value, int fallback);
// One layer by its name.
int ReadLayer(engine::ContentValue value, int fallback);

}  // namespace Bowsiege
