#include "gameplay_ui/popups/UIPopup.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/BackNavigation.h"

namespace Bowsiege {

using namespace engine;

void UIPopup::GrowIn(float seconds) {
    GetTransform().SetLocalScale(Vector3(0));
    TweenScale(GetTransform(), 1.0f, seconds)->SetIgnoreTimeScale();
}

void UIPopup::PopIn() {
    GetTransform().SetLocalScale(Vector3(0));
    TweenScale(GetTransform(), 1.0f, POP_SECONDS)
        ->SetEase(Ease::OutElastic, POP_AMPLITUDE, POP_PERIOD)
        ->SetIgnoreTimeScale();
}

bool UIPopup::ShrinkAway(float seconds, Ease ease, std::function<void()> then) {
    if (closing_)
        return false;
    closing_ = true;
    // Off the back stack at once: the next back is meant for what lies under it.
    if (auto* back = Owner().GetComponent<BackHandler>())
        back->SetEnabled(false);
    // The entrance may still be playing; the exit takes over from where it stands.
    KillTweensOf(GetTransform());
    TweenScale(GetTransform(), 0.0f, seconds)
        ->SetEase(ease)
        ->SetIgnoreTimeScale()
        ->OnComplete(std::move(then));
    return true;
}

}  // namespace Bowsiege
