#pragma once

#include <map>
#include <string>
#include <string_view>

#include "content/PhysicsMaterials.h"
#include "engine/content/ContentSet.h"
#include "engine/core/World.h"
#include "gameplay/battle/Arrow.h"
#include "gameplay/battle/Unit.h"
#include "gameplay/battle/UnitArchetype.h"

namespace Bowsiege {

struct ArrowDesc;
struct UnitDesc;

// The arrow templates, unit templates and unit archetypes of the content, built
// once into a world (outside every scene) and found by their content names.
class BattleTemplates {
public:
    BattleTemplates(engine::World& world, const engine::ContentSet& content,
                    const PhysicsMaterials& materials);

    // nullptr when the content has no such entry.
    Arrow* FindArrow(std::string_view name) const;
    Unit* FindUnit(std::string_view name) const;
    UnitArchetype* FindArchetype(std::string_view name) const;

private:
    Arrow& BuildArrow(const std::string& name, const ArrowDesc& desc);
    Unit& BuildUnit(const std::string& name, const UnitDesc& desc);

    engine::World& world_;
    const PhysicsMaterials& materials_;
    std::map<std::string, engine::Ref<Arrow>, std::less<>> arrows_;
    std::map<std::string, engine::Ref<Unit>, std::less<>> units_;
    std::map<std::string, UnitArchetype*, std::less<>> archetypes_;
};

}  // namespace Bowsiege
