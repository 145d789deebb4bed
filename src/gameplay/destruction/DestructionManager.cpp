/*
 * Without a particle effect assigned a call does nothing; otherwise the effect is moved before it
 * plays.
 */
#include "gameplay/destruction/DestructionManager.h"

#include "engine/core/Transform.h"

namespace Bowsiege {

void DestructionManager::SpawnDebris(const engine::Vector3& position) {
    if (!debrisParticles)
        return;
    debrisParticles->GetTransform().SetPosition(position);
    debrisParticles->Play();
}

}  // namespace Bowsiege
