#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace Bowsiege {

// The scene's one place for the dust of breaking masonry.
class DestructionManager final : public engine::Cloneable<DestructionManager, engine::Component> {
public:
    // The latest manager created; null when it is gone.
    static DestructionManager* Instance() { return instance_.Get(); }

    // One shared effect: every call moves it to the new place and plays it again.
    engine::Ref<engine::ParticleSystem> debrisParticles;

    void SpawnDebris(const engine::Vector3& position);

protected:
    void Awake() override { instance_ = this; }

private:
    static inline engine::Ref<DestructionManager> instance_;
};

}  // namespace Bowsiege
