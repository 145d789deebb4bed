#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/IDamagable.h"

namespace Bowsiege {

class DestructionBody;

// One piece of a destructible body: a collider's object below the body's. It breaks
// off when struck, blasted or worn down, and then falls, shrinks away and is removed.
class DestructionPiece final : public engine::Cloneable<DestructionPiece, engine::Component>,
                               public IDamagable {
public:
    static constexpr float DEFAULT_HEALTH = 5;
    // How long a broken piece takes to shrink to nothing, in seconds.
    static constexpr float SHRINK_TIME = 1;

    // Its own body once it has broken off; empty until then.
    engine::Ref<engine::Rigidbody> rigidBody;
    // The body it belongs to; empty once broken.
    engine::Ref<DestructionBody> body;
    float mass = 0;
    engine::Ref<engine::Collider> collider;
    // Marks of one regrouping run: -1 not reached yet, 1 reached.
    int openSetNumber = -1;
    // Not yet taken into a body in the current regrouping run.
    bool isPieceLeft = true;
    // An anchor: never breaks, and keeps every body that holds it kinematic.
    bool isKinematic = false;
    bool broken = false;

    float Health() const override { return health_; }
    void SetHealth(float health) { health_ = health; }

    // Breaks the piece off, to shrink away after `fadeOut` seconds of game time;
    // false when it is broken already or an anchor.
    bool Break(float fadeOut);
    // Only `info.damage` counts. At no health left, the piece's body breaks it.
    void Damage(const DamageInfo& info) override;

private:
    float health_ = DEFAULT_HEALTH;
};

}  // namespace Bowsiege
