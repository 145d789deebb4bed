#include "gameplay_ui/UILevelBar.h"

#include <algorithm>

#include "engine/core/World.h"
#include "graphics/Pictures.h"

namespace Bowsiege {

void UILevelBar::Setup(int levelsCount, int levelInPack, const LevelPack& pack) {
    for (auto& entry : levels)
        if (entry) {
            // Out of the row's layout at once; the object itself goes at the frame's end.
            entry->SetActive(false);
            engine::Destroy(*entry);
        }
    levels.clear();

    Pictures& pictures = Pictures::Shared();
    if (playerImage && !pack.PlayerImage.empty())
        playerImage->SetSprite(pictures.Get(pack.PlayerImage));
    if (prizeImage && !pack.PrizeImage.empty())
        prizeImage->SetSprite(pictures.Get(pack.PrizeImage));
    if (!levelImagePrefab || !levelsLine)
        return;

    const int count = std::min(levelsCount, int(pack.Levels.size()));
    for (int i = 0; i < count; ++i) {
        const LevelExample* level = pack.Levels[size_t(i)];
        levelType = level ? level->Type : nullptr;
        engine::Color color = i < levelInPack    ? passedLevelsColor
                              : i == levelInPack ? currentLevelColor
                              : level            ? level->InnerCircleColor
                                                 : engine::colors::WHITE;
        // Each entry is configured after copying, so the template stays as authored.
        UILevelExample& entry = engine::Instantiate(*levelImagePrefab, levelsLine.Get());
        entry.Setup(color, levelType);
        levels.emplace_back(&entry.Owner());
    }
}

}  // namespace Bowsiege
