#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "framework/LevelService.h"
#include "gameplay/level/LevelExample.h"

namespace Bowsiege {

// An ordered list of levels with the pictures of its level bar and the look
// of the enemy's flags. A data asset.
class LevelPack final : public engine::Object, public Vantrel::ILevelPack {
public:
    explicit LevelPack(std::string name = "Level Pack") : Object(std::move(name)) {}

    // In play order; assets of the same world.
    std::vector<const LevelExample*> Levels;
    // Level bar pictures.
    std::string PlayerImage;
    std::string PrizeImage;
    // The cloth of the enemy's flags, and the picture on it.
    engine::MaterialPtr castleFlagMaterial;
    std::string castleFlagSymbol;

    int LevelsCount() const override { return int(Levels.size()); }
    // The enemy castle of the battle in the loaded scenes, named for analytics: the
    // index is not consulted. Empty when no battle level or castle is there.
    std::string GetLevelName(int level) const override;
    // The level type's analytics name. The level index must be below LevelsCount.
    std::string GetLevelType(int level) const override;
    // "Default", "Gold", "Draka" or "Boss".
    std::string GetLevelFeature(int level) const;

    // A castle object's name as analytics knows it: lower-cased, then every
    // "(clone)" and after that every "_enemy" taken out ("Tower_Enemy(Clone)" is "tower").
    static std::string CastleNameForAnalytics(std::string_view objectName);

private:
    const LevelType& TypeOf(int level) const;
};

}  // namespace Bowsiege
