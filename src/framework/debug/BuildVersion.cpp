/*
 * Keeps one asset per world that carries the generated build number, finding it by name and adding
 * it when no match exists.
 */
#include "src/framework/debug/BuildVersion.h"

#include "engine/core/World.h"

namespace Vantrel {

// Written by the build into a generated source file.
extern const char* const GENERATED_BUILD_NUMBER;

const std::string BuildVersion::ResourcePath = "BuildVersion";
// Reads ResourcePath, so it must stay below it: statics in one source file initialise top to
// bottom.
const std::string BuildVersion::FullAssetPath =
    "Assets/Vantrel/Resources/" + BuildVersion::ResourcePath + ".asset";

BuildVersion::BuildVersion() : Object(ResourcePath), BuildNumber(GENERATED_BUILD_NUMBER) {}

BuildVersion& BuildVersion::Load(engine::World& world) {
    for (BuildVersion* asset : world.FindAssetsOfType<BuildVersion>())
        if (asset->Name() == ResourcePath)
            return *asset;
    return world.AddAsset<BuildVersion>();
}

}  // namespace Vantrel
