#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Singleton.h"

namespace Bowsiege {

class Level;
class PlayerController;

// Teaches aiming on the first level of the sequence (a hint at every player
// turn) and the bomb on the second (aiming is off until the bomb is used, then
// the hint and a ready-made shot at the enemy castle). Silent from the third on.
class UITutorial final : public engine::Cloneable<UITutorial, Vantrel::SingletonMono<UITutorial>> {
public:
    enum class TutorialStage { Off = 0, Aim = 1, Ability = 2 };

    static constexpr int AIM_LEVEL = 0;
    static constexpr int ABILITY_LEVEL = 1;

    engine::Ref<engine::SceneObject> aimTutorial;
    // Points at the bomb button; animated by scale.
    engine::Ref<engine::Image> abilityTutorial;
    // The drag input panel, off while the player must use the bomb.
    engine::Ref<engine::SceneObject> touchPanel;
    engine::Ref<PlayerController> playerController;
    engine::Ref<Level> level;
    TutorialStage stage = TutorialStage::Off;
    bool abilityTutorialPassed = false;
    bool abilityUsed = false;

    void AimTutorialSetActive(bool active);
    // The ability panel's OnAbilityUse, handed over by whoever lays out the HUD;
    // listened to only on the bomb level.
    void WatchAbilityUse(engine::Event<>& onAbilityUse);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Level_OnPlayerTurn();
    void PlayerController_OnStartAim();
    engine::Routine AbilityStep();
    void FinishAbilityStep();

    engine::EventToken playerTurnToken = 0;
    engine::EventToken startAimToken = 0;
};

// Lays out the two hints under `screen` and adds the tutorial: the aiming hint
// over the middle of the screen, the bomb hint above `bombButton` (bottom right
// without one).
UITutorial& BuildTutorial(engine::RectTransform& screen, engine::SceneObject* touchPanel,
                          const engine::RectTransform* bombButton);

}  // namespace Bowsiege
