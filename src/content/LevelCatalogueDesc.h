#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/render/Color.h"
#include "gameplay/level/LevelFeature.h"

namespace Bowsiege {

// Pictures are named, for the picture registry to draw; empty names no picture.
struct FactionDesc {
    std::string healthBarIcon;
};

struct LevelTypeDesc {
    LevelFeature feature = LevelFeature::Default;
    std::string faction;  // a name in the catalogue's factions
    std::string scene;    // authored only; nothing loads it
    std::string analytics;
    std::string icon;
    engine::Color innerCircleType = engine::colors::WHITE;
    std::string typeIcon;
};

struct LevelExampleDesc {
    std::string levelName;
    std::string type;  // a name in the catalogue's types
    engine::Color innerCircleColor = engine::colors::WHITE;
};

struct LevelPackDesc {
    std::string name;
    std::vector<LevelExampleDesc> levels;
    std::string playerImage;
    std::string prizeImage;
    engine::Color flagColor = engine::colors::WHITE;
    std::string flagSymbol;
};

// content/levels.json: the level catalogue.
struct LevelCatalogueDesc {
    std::map<std::string, FactionDesc, std::less<>> factions;
    std::map<std::string, LevelTypeDesc, std::less<>> types;
    std::vector<LevelPackDesc> packs;  // in play order
};

inline constexpr const char* LEVELS_FILE = "levels.json";

// {"factions": {name: {"healthBarIcon": picture}},
//  "types": {name: {"feature": "Default" | "Gold" | "Draka" | "Boss", "faction": name,
//    "analytics": "lower_case_words", "icon": picture, "innerCircleType": "#RRGGBB",
//    "typeIcon": picture, "scene": text}},
//  "packs": [{"name": text, "playerImage": picture, "prizeImage": picture,
//    "flagColor": "#RRGGBB", "flagSymbol": picture,
//    "levels": [{"type": name, "levelName": text, "innerCircleColor": "#RRGGBB"}]}]}
// picture: lower-case letters, digits and underscores. At least one pack; every pack
// has levels and ends with a level whose type's feature is Boss. A level's circle
// colour is its type's innerCircleType unless given.
LevelCatalogueDesc ReadLevelCatalogue(engine::ContentObject& fields);

}  // namespace Bowsiege
