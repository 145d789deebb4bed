#include "gameplay/battle/UnitAnimations.h"

#include "engine/anim/BowmanAnimation.h"
#include "gameplay/battle/Unit.h"

namespace Bowsiege {

using namespace engine;

void UnitAnimations::OnEnable() {
    Unit* target = unit.Get();
    if (!target)
        return;
    subscribed_ = target;
    // The animator is looked up at each event: the ragdoll may have taken it away.
    auto trigger = [this](const char* name) {
        return [this, name] {
            if (animator)
                animator->SetTrigger(name);
        };
    };
    shoot_ = target->OnShoot.Subscribe(trigger(bowman::SHOOT));
    startAim_ = target->OnStartAim.Subscribe(trigger(bowman::START_AIM));
    takeDamage_ = target->OnTakeDamage.Subscribe(trigger(bowman::TAKE_DAMAGE));
    updateAim_ = target->OnUpdateAim.Subscribe([this](float power) {
        if (animator)
            animator->SetFloat(bowman::POWER, power);
    });
    changeRotation_ = target->OnChangeRotation.Subscribe([this] {
        if (animator)
            animator->SetBool(bowman::MIRROR, true);
    });
    // A unit set up before this component was enabled (while its scene was being
    // built) raised OnChangeRotation to nobody.
    if (target->Mirrored() && animator)
        animator->SetBool(bowman::MIRROR, true);
}

void UnitAnimations::OnDisable() {
    Unit* target = subscribed_.Get();
    subscribed_ = nullptr;
    if (!target)
        return;
    target->OnShoot.Unsubscribe(shoot_);
    target->OnStartAim.Unsubscribe(startAim_);
    target->OnTakeDamage.Unsubscribe(takeDamage_);
    target->OnUpdateAim.Unsubscribe(updateAim_);
    target->OnChangeRotation.Unsubscribe(changeRotation_);
}

}  // namespace Bowsiege
