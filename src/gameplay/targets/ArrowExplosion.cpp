/*
 * Ties a blast to the hit event of the arrow on the same object: enabling subscribes, disabling
 * unsubscribes, and the hit's details go unused because the bomb's own position is the centre.
 */
#include "gameplay/targets/ArrowExplosion.h"

#include "gameplay/targets/Explosion.h"

namespace Bowsiege {

void ArrowExplosion::Awake() {
    arrow_ = Owner().GetComponent<Arrow>();
}

void ArrowExplosion::OnEnable() {
    if (Arrow* arrow = arrow_.Get())
        onHit_ = arrow->OnHit.Subscribe([this](const ArrowHitInfo&) { Explode(); });
}

void ArrowExplosion::OnDisable() {
    if (Arrow* arrow = arrow_.Get())
        arrow->OnHit.Unsubscribe(onHit_);
    // Cleared so that no spent token is kept until the next enabling.
    onHit_ = 0;
}

void ArrowExplosion::Explode() {
    ExplodeBomb(*this, {damage, force, radius, unitsMask}, explosionPrefab.Get(), unitColliders);
}

}  // namespace Bowsiege
