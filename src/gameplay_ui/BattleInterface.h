#pragma once

namespace engine {
class World;
}

namespace Bowsiege {

class UIController;

// Adds the battle scene's interface to the scene being built: one screen-overlay
// canvas holding the screen controller with its popup blocker, the screen
// templates (drawn once per world and kept for every reload), and the balance
// that prices the menu's upgrades. The controller shows the menu when the scene wakes.
UIController& AddBattleInterface(engine::World& world);

}  // namespace Bowsiege
