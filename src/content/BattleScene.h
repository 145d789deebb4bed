#pragma once

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace Bowsiege {

// The battle scene's build index.
inline constexpr int BATTLE_SCENE_INDEX = 1;

struct BattleSceneOptions {
    // The space-key aids of desktop builds: coins, a castle piece knocked out, a brick cut.
    bool developerAids = true;
};

// Lays out the battle scene (build index 1) from the installed content: light,
// camera rig, ground, both sides with the player's trajectories and bomb ability,
// the enemy castle of Gold and Draka levels, the level-up effect, the rate-us
// check, the level controller and the level, which builds the rest at its creation.
// The content's templates are built into the world once and reused by every reload.
void BuildBattleScene(engine::Scene& scene, const BattleSceneOptions& options = {});

// Registers the battle scene at BATTLE_SCENE_INDEX.
void RegisterBattleScene(engine::World& world, const BattleSceneOptions& options = {});

}  // namespace Bowsiege
