#pragma once

#include <string>

namespace Bowsiege {

// An authored reference to a scene: the name it is registered under, which
// serves as its path. Empty refers to no scene.
struct SceneReference {
    std::string path;

    bool Empty() const { return path.empty(); }
};

}  // namespace Bowsiege
