#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/destruction/IDestructionBodyComponent.h"

namespace Bowsiege {

// Lets a falling object crush what it lands on: a damageable on layer 6 it touches
// takes the body's mass as damage and its velocity as the push. A kinematic body
// (a standing castle block with units seated on it) hurts nothing.
class RigidBodyUnitsDamager final : public engine::Cloneable<RigidBodyUnitsDamager>,
                                    public IDestructionBodyComponent {
public:
    // Taken from this object when the damager starts; until then nothing is hurt.
    engine::Ref<engine::Rigidbody> body;

    // A body split off from this one crushes units too.
    void TransferToOtherBody(DestructionBody& destructionBody) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;
};

}  // namespace Bowsiege
