#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "gameplay/level/Faction.h"
#include "gameplay/level/LevelFeature.h"
#include "gameplay/level/SceneReference.h"

namespace Bowsiege {

// What kind of battle a level is, whom it is fought against and how it is
// named in analytics and drawn on the level bar. A data asset.
class LevelType final : public engine::Object {
public:
    explicit LevelType(std::string name = "Level Type") : Object(std::move(name)) {}

    LevelFeature feature = LevelFeature::Default;
    LevelFeature Feature() const { return feature; }

    // An asset of the same world; null for none.
    const Faction* LevelFaction = nullptr;
    // Authored, but nothing loads it: every level plays in the battle scene.
    SceneReference Scene;
    // The type's name in analytics events.
    std::string Analytics;
    // Level bar pictures; an empty Icon draws the level without a type badge.
    std::string Icon;
    engine::Color InnerCircleType = engine::colors::WHITE;
    std::string TypeIcon;
};

}  // namespace Bowsiege
