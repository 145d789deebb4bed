#include "gameplay/destruction/RigidBodyUnitsDamager.h"

#include "engine/core/SceneObject.h"
#include "gameplay/IDamagable.h"
#include "gameplay/Layers.h"
#include "gameplay/destruction/DestructionBody.h"

namespace Bowsiege {

void RigidBodyUnitsDamager::Start() {
    body = Owner().GetComponent<engine::Rigidbody>();
}

void RigidBodyUnitsDamager::TransferToOtherBody(DestructionBody& destructionBody) {
    destructionBody.Owner().AddComponent<RigidBodyUnitsDamager>().body = body;
}

void RigidBodyUnitsDamager::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.GameObject();
    // A kinematic body stands: a castle block holding its seated units does not crush
    // them. Once it breaks loose and falls, what it then lands on is hurt.
    if (!other || other->Layer() != DAMAGEABLE_LAYER || !body || body->IsKinematic())
        return;
    if (auto* target = other->GetComponent<IDamagable>())
        target->Damage({body->Mass(), {}, body->Velocity(), engine::Vector3(0)});
}

}  // namespace Bowsiege
