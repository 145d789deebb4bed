#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Bowsiege {

// What kind of battle a level is: it picks the enemy castle collection and the
// look of the level bar. The names are also used as text.
enum class LevelFeature { Default = 0, Gold = 1, Draka = 2, Boss = 3 };

inline constexpr std::array<LevelFeature, 4> LEVEL_FEATURES{
    LevelFeature::Default, LevelFeature::Gold, LevelFeature::Draka, LevelFeature::Boss};

// "Default", "Gold", "Draka" or "Boss".
constexpr std::string_view LevelFeatureName(LevelFeature feature) {
    switch (feature) {
        case LevelFeature::Default:
            return "Default";
        case LevelFeature::Gold:
            return "Gold";
        case LevelFeature::Draka:
            return "Draka";
        case LevelFeature::Boss:
            return "Boss";
    }
    return "Default";
}

// The feature of that name, exactly as LevelFeatureName writes it.
constexpr std::optional<LevelFeature> LevelFeatureNamed(std::string_view name) {
    for (LevelFeature feature : LEVEL_FEATURES)
        if (LevelFeatureName(feature) == name)
            return feature;
    return std::nullopt;
}

}  // namespace Bowsiege
