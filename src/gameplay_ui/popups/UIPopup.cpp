#include "gameplay_ui/popups/UIPopup.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace Bowsiege {

using namespace engine;

void UIPopup::GrowIn(float seconds) {
    GetTransform().SetLocalScale(Vector3(0));
    TweenScale(GetTransform(), 1.0f, seconds);
}

void UIPopup::PopIn() {
    GetTransform().SetLocalScale(Vector3(0));
    TweenScale(GetTransform(), 1.0f, POP_SECONDS)
        ->SetEase(Ease::OutElastic, POP_AMPLITUDE, POP_PERIOD);
}

bool UIPopup::ShrinkAway(float seconds, Ease ease, std::function<void()> then) {
    if (closing_)
        return false;
    closing_ = true;
    // The entrance may still be playing; the exit takes over from where it stands.
    KillTweensOf(GetTransform());
    TweenScale(GetTransform(), 0.0f, seconds)->SetEase(ease)->OnComplete(std::move(then));
    return true;
}

}  // namespace Bowsiege
