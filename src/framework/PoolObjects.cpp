/*
 * Sends pooled copies back to the Spawner by their stored template id, when a countdown ends or a
 * particle effect stops.
 */
#include "framework/PoolObjects.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/Spawner.h"

namespace Vantrel {

void SimplePoolObject::Update() {
    timer -= engine::Time::DeltaTime();
    if (timer > 0)
        return;
    // With id 0 there is no pool to name, so the copy is only switched off.
    if (prefabId != 0) {
        Spawner::ReturnObject(prefabId, Owner());
        return;
    }
    Owner().SetActive(false);
    engine::Log::Error("Prefab was created not from pool : " + Owner().Name());
}

void VfxPoolObject::OnParticleSystemStopped() {
    Spawner::ReturnObject(prefabId, Owner());
}

}  // namespace Vantrel
