/*
 * Turns pointer events into a widget state and that state into a tint on the target graphic. The
 * pointer handlers set flags and call ApplyTint, which picks the colour and starts a fade; Update
 * then moves the fade forward. Button adds the click, with its own check of the state.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && CombinedCanvasGroups(*this).interactable;
}

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v)
        return;
    interactable_ = v;
    ApplyTint(false);
}

Graphic* Selectable::TargetGraphic() const {
    if (targetGraphic_)
        return targetGraphic_.Get();
    if (auto* rt = RectTransform::Of(Owner()))
        return rt->Parts().graphic.Get();
    return Owner().GetComponent<Graphic>();
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable())
        return State::Disabled;
    // Both flags are needed: a press dragged off the widget shows as Normal, and as Pressed again
    // if the pointer returns before the release.
    if (pointerDown_ && pointerInside_)
        return State::Pressed;
    if (pointerInside_)
        return State::Highlighted;
    return State::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    pointerDown_ = true;
    ApplyTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // There is no IsInteractable check here, so a widget disabled in mid-press still forgets the
    // press.
    pointerDown_ = false;
    ApplyTint(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint(false);
}

void Selectable::OnEnable() {
    ApplyTint(true);
}

void Selectable::OnDisable() {
    // Hover and press are dropped, so the next enable starts from Normal or Disabled, and the
    // graphic gets back a white tint.
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = TargetGraphic())
        g->SetTint(Vector4(1));
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = TargetGraphic();
    if (!g)
        return;
    Vector4 to;
    switch (CurrentState()) {
        case State::Normal:
            to = colors_.normalColor;
            break;
        case State::Highlighted:
            to = colors_.highlightedColor;
            break;
        case State::Pressed:
            to = colors_.pressedColor;
            break;
        case State::Disabled:
            to = colors_.disabledColor;
            break;
    }
    to *= colors_.colorMultiplier;
    if (instant || colors_.fadeDuration <= 0) {
        g->SetTint(to);
        fading_ = false;
        fadeTo_ = to;
        return;
    }
    // Update calls this each frame. Without this return the fade would restart at time zero every
    // time and never get past its first step.
    if (to == fadeTo_ && (fading_ || g->Tint() == to))
        return;
    // Starting from the tint shown now avoids a jump when the state changes in mid-fade.
    fadeFrom_ = g->Tint();
    fadeTo_ = to;
    fadeTime_ = 0;
    fading_ = true;
}

void Selectable::Update() {
    // Canvas groups can change what is interactable without telling anyone.
    ApplyTint(false);
    if (!fading_)
        return;
    Graphic* g = TargetGraphic();
    if (!g)
        return;
    fadeTime_ += Time::UnscaledDeltaTime();
    // With a duration of 0.1 and 0.025 seconds gone, t is 0.25, so a fade from 1 to 0.784 shows
    // 0.946.
    float t = colors_.fadeDuration > 0 ? std::min(fadeTime_ / colors_.fadeDuration, 1.0f) : 1.0f;
    g->SetTint(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
    if (t >= 1)
        fading_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

}  // namespace engine
