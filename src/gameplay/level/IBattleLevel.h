#pragma once

#include "engine/core/Event.h"

namespace engine {
class SceneObject;
}

namespace Bowsiege {

// What the level catalogue and the level controller need from the battle
// scene's level, which implements it beside its component base. The three
// events carry no arguments and are raised by the level itself.
class IBattleLevel {
public:
    virtual ~IBattleLevel() = default;

    engine::Event<> OnLevelStarted;
    engine::Event<> OnLevelCompleted;  // right after the win
    engine::Event<> OnLevelFailed;     // right after the loss

    // Puts the current pack's flag colour and symbol on the enemy castle's flags.
    virtual void UpdateFlags() = 0;
    // What is left of the enemy side's health, as a share of its initial health (0..1).
    virtual float EnemyPercentTotalHealth() const = 0;
    // The enemy castle object in the scene; null until it is built.
    virtual const engine::SceneObject* EnemyCastleObject() const = 0;

    // The level among the loaded scenes, inactive objects included; null when none is loaded.
    static IBattleLevel* Find();
};

}  // namespace Bowsiege
