/*
 * Draws an input panel's state as a knob on a base. Awake finds the panel and subscribes to its
 * five events, and OnDestroy gives those subscriptions back; in between, the stick moves only in
 * answer to the panel. The floating variant also places the base under the finger at the start of
 * a drag and hides it when the drag ends or input is disabled.
 */
#include "src/framework/input/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Vantrel {

using engine::Vector2;

Joystick::Joystick(engine::RectTransform* background_, engine::RectTransform* handle_)
    : handle(handle_), background(background_) {}

void Joystick::Awake() {
    tokens_.clear();  // a copy starts with no subscriptions of its own
    inputPanel = engine::Ref<InputPanel>(GetWorld().FindObjectOfType<InputPanel>());
    auto* canvas = Owner().GetComponentInParent<engine::Canvas>();
    cam = canvas ? canvas->WorldCamera() : nullptr;
    baseRect = engine::Ref<engine::RectTransform>(Owner().GetComponent<engine::RectTransform>());

    if (background)
        background->SetPivot(Vector2(0.5f));
    if (handle) {
        handle->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        handle->SetPivot(Vector2(0.5f));
        handle->SetAnchoredPosition(Vector2(0));
    }

    InputPanel* panel = inputPanel.Get();
    if (!panel)
        return;
    // OnDestroy unsubscribes by index, so the order here must match the order there.
    tokens_ = {
        panel->OnBeginDragEvent.Subscribe([this](engine::PointerEventData& e) { OnBeginDrag(e); }),
        panel->OnEndDragEvent.Subscribe([this](engine::PointerEventData& e) { OnEndDrag(e); }),
        panel->OnUpdateInput.Subscribe([this](Vector2 input) { OnUpdateInput(input); }),
        panel->OnEnableInput.Subscribe([this] { OnEnableInput(); }),
        panel->OnDisableInput.Subscribe([this] { OnDisableInput(); }),
    };
}

void Joystick::OnDestroy() {
    // The panel may outlive the stick; it must not call into a destroyed one.
    if (InputPanel* panel = inputPanel.Get(); panel && tokens_.size() == 5) {
        panel->OnBeginDragEvent.Unsubscribe(tokens_[0]);
        panel->OnEndDragEvent.Unsubscribe(tokens_[1]);
        panel->OnUpdateInput.Unsubscribe(tokens_[2]);
        panel->OnEnableInput.Unsubscribe(tokens_[3]);
        panel->OnDisableInput.Unsubscribe(tokens_[4]);
    }
    tokens_.clear();
}

void Joystick::OnUpdateInput(Vector2 input) {
    if (!handle || !background)
        return;
    // With sensifity 0.5, an input of (0.3, 0.4) becomes (0.6, 0.8); on a base 200 wide and high
    // the knob sits at (60, 80). Longer vectors are cut to length 1, and a zero sensifity keeps
    // the knob centred.
    Vector2 k = sensifity != 0 ? input / sensifity : Vector2(0);
    float length = glm::length(k);
    if (length > 1)
        k /= length;
    Vector2 size = background->Size();
    handle->SetAnchoredPosition(Vector2(k.x * size.x * 0.5f, k.y * size.y * 0.5f));
}

void Joystick::OnEndDrag(engine::PointerEventData&) {
    if (handle)
        handle->SetAnchoredPosition(Vector2(0));
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPosition) const {
    if (!baseRect || !background)
        return Vector2(0);
    Vector2 p;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*baseRect, screenPosition,
                                                                          cam, p))
        return Vector2(0);
    Vector2 size = baseRect->Size();
    // Moves the origin from the parent's pivot to the base's anchor. In a 400 by 400 parent with a
    // centred pivot and the anchor at (0, 0), the local point (0, 0) becomes (200, 200).
    return p - background->AnchorMax() * size + baseRect->Pivot() * size;
}

void FloatingJoystick::Awake() {
    // Must run first: it centres the base's pivot, so that the base later appears centred on the
    // finger.
    Joystick::Awake();
    if (background)
        background->Owner().SetActive(false);
}

void FloatingJoystick::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!background)
        return;
    // Placed before it is shown, so that it does not appear at its previous spot.
    background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
    background->Owner().SetActive(true);
}

void FloatingJoystick::OnEndDrag(engine::PointerEventData& eventData) {
    Joystick::OnEndDrag(eventData);
    if (background)
        background->Owner().SetActive(false);
}

void FloatingJoystick::OnDisableInput() {
    if (background)
        background->Owner().SetActive(false);
}

}  // namespace Vantrel
