/*
 * Searches the current world anew on each call, and gives null when there is no world yet.
 */
#include "gameplay/level/IBattleLevel.h"

#include "engine/core/World.h"

namespace Bowsiege {

IBattleLevel* IBattleLevel::Find() {
    if (!engine::World::HasCurrent())
        return nullptr;
    return engine::World::Current().FindObjectOfType<IBattleLevel>(true);
}

}  // namespace Bowsiege
