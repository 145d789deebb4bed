/*
 * Builds the arrow, unit and archetype templates from the content tables, all in the constructor,
 * and then serves them by name. The tables are walked in dependency order: a unit template needs
 * its arrow, and an archetype needs its unit. Lookups give nullptr for an unknown name.
 */
#include "content/BattleTemplates.h"

#include "content/ArrowDesc.h"
#include "content/UnitDesc.h"
#include "gameplay/battle/ArrowTemplate.h"
#include "gameplay/battle/UnitTemplate.h"
#include "gameplay/targets/ArrowExplosionTemplate.h"

namespace Bowsiege {

namespace {

// Shared by the two maps that hold engine::Ref values. The maps compare with std::less<>, so a
// string_view is looked up without building a string.
template <class T, class Map>
T* FindIn(const Map& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.Get();
}

}  // namespace

BattleTemplates::BattleTemplates(engine::World& world, const engine::ContentSet& content,
                                 const PhysicsMaterials& materials)
    : world_(world), materials_(materials) {
    // These three loops must keep their order. BuildUnit dereferences the result of FindArrow, and
    // the archetype loop stores whatever FindUnit returns at that moment.
    for (const auto& [name, desc] : content.Table<ArrowDesc>()) arrows_[name] = &BuildArrow(name, desc);
    for (const auto& [name, desc] : content.Table<UnitDesc>()) units_[name] = &BuildUnit(name, desc);
    for (const auto& [name, desc] : content.Table<UnitArchetypeDesc>()) {
        UnitArchetype& archetype = world.AddAsset<UnitArchetype>(name);
        archetype.prefab = FindUnit(desc.unit.Name());
        archetype.radius = desc.radius;
        archetypes_[name] = &archetype;
    }
}

Arrow* BattleTemplates::FindArrow(std::string_view name) const {
    return FindIn<Arrow>(arrows_, name);
}

Unit* BattleTemplates::FindUnit(std::string_view name) const {
    return FindIn<Unit>(units_, name);
}

UnitArchetype* BattleTemplates::FindArchetype(std::string_view name) const {
    auto it = archetypes_.find(name);
    return it == archetypes_.end() ? nullptr : it->second;
}

Arrow& BattleTemplates::BuildArrow(const std::string& name, const ArrowDesc& desc) {
    // Works on a copy, because the content's description is const and the interactions are
    // appended with their material names already turned into materials.
    ArrowSettings settings = desc.settings;
    for (const ArrowInteractionDesc& i : desc.interactions)
        settings.interactions.push_back({i.reaction, materials_.Find(i.material.Name())});
    Arrow& arrow = BuildArrowTemplate(world_, desc.look, settings, name);
    if (desc.explosion)
        AddArrowExplosion(world_, arrow, *desc.explosion);
    return arrow;
}

Unit& BattleTemplates::BuildUnit(const std::string& name, const UnitDesc& desc) {
    // Names are resolved at load and the arrows built first, so the arrow is there.
    return BuildUnitTemplate(world_, desc.look, desc.physics, *FindArrow(desc.arrow.Name()),
                             desc.settings, name);
}

}  // namespace Bowsiege
