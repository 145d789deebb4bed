#pragma once

#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "gameplay_ui/UIScreen.h"
#include "gameplay_ui/hud/UIAbilities.h"

namespace Bowsiege {

class AIController;
class Level;
class Unit;

// The screen of the battle itself: a coin lettering rises wherever an enemy falls.
class UIGameScreen final : public engine::Cloneable<UIGameScreen, UIScreen> {
public:
    // A template; each copy animates and removes itself.
    engine::Ref<engine::SceneObject> lettering;
    engine::Ref<engine::Transform> letteringPivot;
    // The bomb button's panel inside this screen.
    engine::Ref<UIAbilities> abilities;
    engine::Ref<AIController> aIController;
    engine::Ref<Level> level;

    // Rebuilds the bomb button from the stored bomb count.
    void UpdateAbilities();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Unit_OnDead();

    std::vector<std::pair<engine::Ref<Unit>, engine::EventToken>> deathTokens;
};

}  // namespace Bowsiege
