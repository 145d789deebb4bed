#include "gameplay_ui/UIGameScreen.h"

#include "engine/core/World.h"
#include "gameplay/battle/Unit.h"
#include "gameplay/level/Level.h"
#include "gameplay/side/AIController.h"
#include "gameplay_ui/UIController.h"

namespace Bowsiege {

void UIGameScreen::Awake() {
    // Before the panel's first refresh, so that the bomb button can offer a video.
    if (abilities)
        abilities->showBombPopup = [](std::function<void()> onClaim) {
            if (UIController* controller = UIController::Instance())
                controller->ShowBombPopup(std::move(onClaim));
        };
}

void UIGameScreen::Start() {
    // After every Awake: the tutorial has chosen its stage by now.
    if (tutorial && abilities)
        tutorial->WatchAbilityUse(abilities->OnAbilityUse);
    level = Level::Instance();
    aIController = level ? level->GetAIController() : nullptr;
    if (!aIController)
        return;
    // The enemy's units at this moment; none joins later.
    for (const engine::Ref<Unit>& unit : aIController->Units())
        if (unit)
            deathTokens.emplace_back(unit, unit->OnDead += [this] { Unit_OnDead(); });
}

void UIGameScreen::OnDestroy() {
    for (auto& [unit, token] : deathTokens)
        if (unit)
            unit->OnDead -= token;
    deathTokens.clear();
}

void UIGameScreen::UpdateAbilities() {
    if (abilities)
        abilities->UpdateAbilities();
}

void UIGameScreen::Pause() {
    if (UIController* controller = UIController::Instance())
        controller->ShowPause(inputPanel.Get());
}

void UIGameScreen::Unit_OnDead() {
    if (lettering && letteringPivot)
        engine::Instantiate(*lettering, letteringPivot.Get());
}

}  // namespace Bowsiege
