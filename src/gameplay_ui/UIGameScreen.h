#pragma once

#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "gameplay_ui/UIScreen.h"
#include "gameplay_ui/hud/UIAbilities.h"
#include "gameplay_ui/tutorial/UITutorial.h"

namespace Bowsiege {

class AIController;
class Level;
class Unit;

// The screen of the battle itself: the HUD (health bars, aim readout, bomb button,
// the input panel the player drags on), the tutorial's hints, and a coin
// lettering that rises wherever an enemy falls.
class UIGameScreen final : public engine::Cloneable<UIGameScreen, UIScreen> {
public:
    // A template; each copy animates and removes itself.
    engine::Ref<engine::SceneObject> lettering;
    engine::Ref<engine::Transform> letteringPivot;
    // The bomb button's panel inside this screen.
    engine::Ref<UIAbilities> abilities;
    // The surface the player drags on; deaf while the battle is paused.
    engine::Ref<engine::Component> inputPanel;
    // Teaches aiming and the bomb on the first two levels; hears the bomb button.
    engine::Ref<UITutorial> tutorial;
    engine::Ref<AIController> aIController;
    engine::Ref<Level> level;

    // Rebuilds the bomb button from the stored bomb count.
    void UpdateAbilities();
    // Back during the battle: the pause popup.
    void Pause();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Unit_OnDead();

    std::vector<std::pair<engine::Ref<Unit>, engine::EventToken>> deathTokens;
};

}  // namespace Bowsiege
