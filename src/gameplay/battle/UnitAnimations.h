#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Bowsiege {

class Unit;

// Drives the unit's animator from the unit's events while enabled.
class UnitAnimations final : public engine::Cloneable<UnitAnimations> {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<Unit> unit;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The unit subscribed to, so that unsubscribing finds it even if `unit` changed.
    engine::Ref<Unit> subscribed_;
    engine::EventToken shoot_ = 0, startAim_ = 0, updateAim_ = 0, takeDamage_ = 0,
                       changeRotation_ = 0;
};

}  // namespace Bowsiege
