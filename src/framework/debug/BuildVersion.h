#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class World;
}

namespace Vantrel {

// The build number of the installed build, written when the build is made
// (from `git describe`, or "dev" where the sources are not a git checkout).
class BuildVersion final : public engine::Object {
public:
    BuildVersion();

    std::string BuildNumber;

    // The asset's resource name.
    static const std::string ResourcePath;
    // The world's build-number asset, added on first use.
    static BuildVersion& Load(engine::World& world);

private:
    // Where an editor project would keep the asset. Here the build writes the
    // number into a generated source file instead (BuildNumber.cmake).
    static const std::string FullAssetPath;
};

}  // namespace Vantrel
