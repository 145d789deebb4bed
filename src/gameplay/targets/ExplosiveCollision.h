#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"

namespace Bowsiege {

// Goes off as a bomb the first time its object touches something on one of the
// layers of `collisionMask`; every other contact is ignored.
class ExplosiveCollision final : public engine::Cloneable<ExplosiveCollision> {
public:
    // Layers of what sets it off: the layer of the other rigid body's object, or of
    // the other collider's object when it has no body.
    int collisionMask = 0;
    float radius = 0;
    int unitsMask = 0;
    float force = 0;
    // To each unit collider in range.
    float damage = 0;
    engine::Ref<engine::ParticleSystem> explosionPrefab;
    std::array<engine::Collider*, 50> unitColliders{};

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    // One step can report several contacts; the bomb goes off once.
    bool exploded_ = false;
};

}  // namespace Bowsiege
