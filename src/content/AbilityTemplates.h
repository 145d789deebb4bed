#pragma once

#include <map>
#include <string>
#include <string_view>

#include "content/BattleTemplates.h"
#include "engine/content/ContentSet.h"
#include "engine/core/World.h"
#include "gameplay/side/BombsAbility.h"

namespace Bowsiege {

// The bomb abilities of the content, built once into a world as assets and
// found by their content names.
class AbilityTemplates {
public:
    AbilityTemplates(engine::World& world, const engine::ContentSet& content,
                     const BattleTemplates& battle);

    // nullptr when the content has no such entry.
    BombsAbility* FindBombs(std::string_view name) const;

private:
    std::map<std::string, BombsAbility*, std::less<>> bombs_;
};

}  // namespace Bowsiege
