#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "gameplay/level/LevelPack.h"
#include "gameplay_ui/UILevelExample.h"

namespace Bowsiege {

// The menu's row of the current pack's levels between the player's picture and
// the pack's prize: passed levels, the current one, and those ahead in their own colours.
class UILevelBar final : public engine::Cloneable<UILevelBar> {
public:
    std::vector<engine::Ref<engine::SceneObject>> levels;  // the entries of the last Setup
    engine::Ref<UILevelExample> levelImagePrefab;           // a template
    engine::Ref<engine::Transform> levelsLine;              // a horizontal row
    engine::Ref<engine::Image> playerImage;
    engine::Ref<engine::Image> prizeImage;
    const LevelType* levelType = nullptr;  // the type of the entry being made
    engine::Color currentLevelColor{1, 0.65f, 0.25f, 1};
    engine::Color passedLevelsColor{0.39f, 0.8f, 0.31f, 1};

    // levelInPack counts from 0. Levels the pack does not hold get no entry.
    void Setup(int levelsCount, int levelInPack, const LevelPack& pack);
};

}  // namespace Bowsiege
