#pragma once

#include "engine/content/ContentSet.h"
#include "engine/core/World.h"
#include "gameplay/level/LevelCollection.h"

namespace Bowsiege {

// The level catalogue of the content (levels.json), built once into a world as
// assets: factions, level types, levels, packs and the collection over them.
// Each pack's flag colour becomes a cloth material of the lit shader.
class LevelCatalogue {
public:
    LevelCatalogue(engine::World& world, const engine::ContentSet& content);

    // An asset of the world: it lives as long as the world does.
    const LevelCollection& Collection() const { return *collection_; }

private:
    LevelCollection* collection_ = nullptr;
};

}  // namespace Bowsiege
