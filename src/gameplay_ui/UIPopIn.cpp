#include "gameplay_ui/UIPopIn.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Bowsiege {

void UIPopIn::OnEnable() {
    engine::Transform& transform = GetTransform();
    engine::KillTweensOf(transform);
    transform.SetLocalScale(engine::Vector3(0));
    engine::TweenScale(transform, 1.0f, duration)->SetDelay(delay)->SetEase(engine::Ease::OutBack)
        // Real time: an explosion's slow motion does not hold the interface back.
        ->SetIgnoreTimeScale();
}

}  // namespace Bowsiege
