#pragma once

#include "engine/physics/Bounds.h"

namespace Bowsiege {

// Where one brick sits in its element's vertex and index lists: it runs from
// its own start up to the next block's start.
struct BuildingBlock {
    // Vertices before the brick was added: the index of its first vertex.
    int startVertex = 0;
    // Indices before the brick was added.
    int startTriangle = 0;
    // The brick's centre and scaled size, ignoring its turn.
    engine::Bounds bounds;
};

}  // namespace Bowsiege
