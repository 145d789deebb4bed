#pragma once

#include "engine/core/World.h"

namespace engine {

// The small "Quit the game?" question that back opens when nothing else is
// open: "Yes" ends the game as closing its window does, "No" (or back again)
// closes the question. It lies on its own canvas above every other one and
// takes the pointer from everything under it.
class QuitQuestion {
public:
    static constexpr int SORTING_ORDER = 30000;

    // Returns the question's root object.
    static SceneObject& Open(World& world);
};

}  // namespace engine
