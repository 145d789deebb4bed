/*
 * Frees a piece from its body as a rigid body of its own and schedules its removal. Damage only
 * lowers health and, once none is left, hands the piece to its body, while Break does the
 * detaching.
 */
#include "gameplay/destruction/DestructionPiece.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "gameplay/destruction/DestructionBody.h"

namespace Bowsiege {

bool DestructionPiece::Break(float fadeOut) {
    if (broken || isKinematic)
        return false;
    broken = true;
    // At rest: the motion of the body it leaves is not handed on.
    auto& own = Owner().AddComponent<engine::Rigidbody>();
    own.SetMass(mass);
    rigidBody = &own;

    body = nullptr;
    engine::Transform& transform = GetTransform();
    transform.SetParent(nullptr, true);

    // The object can be destroyed during the wait, so the callback holds a Ref and tests it. With
    // a fadeOut of 3 the removal comes after 3 + 1 = 4 seconds.
    engine::Ref<engine::SceneObject> object(&Owner());
    engine::TweenScale(transform, 0.0f, SHRINK_TIME)
        ->SetEase(engine::Ease::InCirc)
        ->SetDelay(fadeOut)
        ->OnComplete([object] {
            if (object)
                engine::Destroy(*object);
        });
    return true;
}

void DestructionPiece::Damage(const DamageInfo& info) {
    if (isKinematic)
        return;
    health_ -= info.damage;
    if (health_ <= 0 && body)
        body->RemovePieceOnDamage(*this);
}

}  // namespace Bowsiege
