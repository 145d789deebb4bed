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
    if (!other || other->Layer() != DAMAGEABLE_LAYER || !body)
        return;
    if (auto* target = other->GetComponent<IDamagable>())
        target->Damage({body->Mass(), {}, body->Velocity(), engine::Vector3(0)});
}

}  // namespace Bowsiege
