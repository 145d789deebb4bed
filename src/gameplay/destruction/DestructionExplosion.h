#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/destruction/DestructionBody.h"

namespace Bowsiege {

// The blast of a bomb arrow or an explosive object: breaks masonry and pushes every
// rigid body in reach. Each destructible body is handled once per component, however
// often it explodes.
class DestructionExplosion final : public engine::Cloneable<DestructionExplosion> {
public:
    float radius = 10;
    // Strength of the push, falling off to nothing at `radius`.
    float force = 1000;
    // Before fall-off with distance; what masonry's damageResistance is measured against.
    float damage = 1000;
    // Layers searched for rigid bodies.
    int mask = 0;
    bool explodeOnAwake = false;
    // Bodies this component has handled; never cleared.
    std::vector<engine::Ref<DestructionBody>> forceApplied;

    void Explode();

protected:
    void Awake() override;

private:
    bool Handled(const DestructionBody& body) const;
};

}  // namespace Bowsiege
