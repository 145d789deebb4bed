#include "gameplay_ui/UIGameScreen.h"

#include "engine/core/World.h"
#include "gameplay/battle/Unit.h"
#include "gameplay/level/Level.h"
#include "gameplay/side/AIController.h"

namespace Bowsiege {

void UIGameScreen::Start() {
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

void UIGameScreen::Unit_OnDead() {
    if (lettering && letteringPivot)
        engine::Instantiate(*lettering, letteringPivot.Get());
}

}  // namespace Bowsiege
