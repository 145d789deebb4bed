#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/LevelService.h"
#include "gameplay/level/LevelPack.h"

namespace Bowsiege {

// The level catalogue: packs in play order, walked endlessly by the level
// sequence. A data asset.
class LevelCollection final : public engine::Object, public Vantrel::ILevelCollection {
public:
    explicit LevelCollection(std::string name = "Level Collection") : Object(std::move(name)) {}

    // Assets of the same world.
    std::vector<const LevelPack*> LevelPacks;

    int PacksCount() const override { return int(LevelPacks.size()); }
    // The pack at the index modulo PacksCount, so the catalogue starts over past its
    // end. Throws std::logic_error for a catalogue without packs.
    const Vantrel::ILevelPack& GetPack(int pack) const override { return GetLevelPack(pack); }
    const LevelPack& GetLevelPack(int pack) const;
};

}  // namespace Bowsiege
