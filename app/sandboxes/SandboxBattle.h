#pragma once

namespace engine {
class PreferencesStore;
class Scene;
}  // namespace engine

namespace bowsiege {

// Installs the sandboxes' own preferences store, in memory, so that the player's
// saved progress and consent are left alone.
engine::PreferencesStore& UseSandboxStore();

// The battle scene with its interface (the menu shows), on the sandboxes' store,
// consent given and the ad service started.
void BuildSandboxBattle(engine::Scene& scene);

}  // namespace bowsiege
