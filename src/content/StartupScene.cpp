/*
 * Ignores the scene it is given and asks the current world to load another.
 */
#include "content/StartupScene.h"

#include "engine/core/World.h"
#include "gameplay/level/LevelController.h"

namespace Bowsiege {

void BuildStartupScene(engine::Scene&) {
    engine::World::Current().LoadScene(LevelController::BATTLE_SCENE);
}

}  // namespace Bowsiege
