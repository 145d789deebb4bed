#pragma once

#include "framework/ObjectsPool.h"

namespace Vantrel {

// Returns its copy to the spawner's pool after `timeToReturn` seconds of scaled
// time, on every use.
class SimplePoolObject final : public engine::Cloneable<SimplePoolObject>, public IPoolObject {
public:
    // Seconds.
    float timeToReturn = 3;

    int PrefabId() const override { return prefabId; }
    void SetPrefabId(int id) override { prefabId = id; }
    // Winds the timer up again for the copy's next use.
    void OnReturnToPool() override { timer = timeToReturn; }
    // Seconds left before the copy returns itself.
    float Timer() const { return timer; }

protected:
    void Awake() override { timer = timeToReturn; }
    void Update() override;

private:
    int prefabId = 0;
    float timer = 0;
};

// Returns its copy to the spawner's pool when the particle effect on its object stops.
class VfxPoolObject final : public engine::Cloneable<VfxPoolObject>, public IPoolObject {
public:
    int PrefabId() const override { return prefabId; }
    void SetPrefabId(int id) override { prefabId = id; }
    void OnReturnToPool() override {}
    void OnParticleSystemStopped() override;

private:
    int prefabId = 0;
};

}  // namespace Vantrel
