/*
 * Copies each bomb ability record into a world asset and indexes it by content name. The battle
 * templates must be built first, since each bomb arrow is looked up in them here.
 */
#include "content/AbilityTemplates.h"

#include "content/AbilityDesc.h"

namespace Bowsiege {

AbilityTemplates::AbilityTemplates(engine::World& world, const engine::ContentSet& content,
                                   const BattleTemplates& battle) {
    for (const auto& [name, desc] : content.Table<BombsAbilityDesc>()) {
        auto& ability = world.AddAsset<BombsAbility>(name);
        ability.abilityName = desc.abilityName;
        ability.saveId = desc.saveId;
        ability.unitsCount = desc.unitsCount;
        // Names are resolved at load and the arrows built with the battle's templates.
        ability.bombArrow = battle.FindArrow(desc.bombArrow.Name());
        // A plain pointer, usable only while the world keeps the asset.
        bombs_[name] = &ability;
    }
}

BombsAbility* AbilityTemplates::FindBombs(std::string_view name) const {
    // The map's transparent comparison lets a string_view be searched without building a string.
    auto it = bombs_.find(name);
    return it == bombs_.end() ? nullptr : it->second;
}

}  // namespace Bowsiege
