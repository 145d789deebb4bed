/*
 * Holds the level's turns from Show until Remove and calls the opener back after the shrink.
 * Closing does not grant the bomb itself: the opener does that through GrantChestReward.
 */
#include "gameplay_ui/popups/UIChestPopup.h"

#include "engine/tween/Tween.h"
#include "framework/PlayerInfo.h"
#include "gameplay/level/Level.h"

namespace Bowsiege {

void UIChestPopup::Awake() {
    level = engine::Ref<Level>(Level::Instance());
}

void UIChestPopup::Show(std::function<void()> close) {
    if (level)
        level->SetBlockTurns(true);
    onClose = std::move(close);
    GrowIn(scaleTime);
}

void UIChestPopup::Remove() {
    if (level)
        level->SetBlockTurns(false);
    ShrinkAway(scaleTime, engine::TweenSystem::Current().DefaultEase(), [this] {
        if (onClose)
            onClose();
    });
}

// Every call adds another bomb, so call it once per chest.
void UIChestPopup::GrantChestReward() {
    Vantrel::AbilitiesInfo& abilities = Vantrel::AbilitiesInfo::Instance();
    abilities.SetBombCount(abilities.BombCount() + 1);
    Vantrel::PlayerInfo::Flush();
}

}  // namespace Bowsiege
