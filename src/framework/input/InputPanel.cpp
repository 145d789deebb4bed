/*
 * Turns a drag into a vector and passes it to the single receiver first, then to the OnUpdateInput
 * subscribers. Beginning and ending a drag both publish zero, after their own event has been
 * raised.
 */
#include "src/framework/input/InputPanel.h"

#include "engine/input/Input.h"

namespace Vantrel {

InputPanel::InputPanel(const InputPanel& other) : Cloneable(other), _sensifity(other._sensifity) {}

IInputReceiver* InputPanel::Receiver() const {
    // A non-zero id with an empty reference means the receiver was a component that is now
    // destroyed, so the raw pointer must not be used. A receiver that is no component has no id to
    // check.
    if (receiverComponent_.Id() != 0 && !receiverComponent_)
        return nullptr;
    return receiver_;
}

void InputPanel::SetReceiver(IInputReceiver* receiver) {
    receiver_ = receiver;
    receiverComponent_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(receiver));
}

void InputPanel::EnableInput() {
    SetEnabled(true);
    OnEnableInput.Raise();
}

void InputPanel::DisableInput() {
    SetEnabled(false);
    OnDisableInput.Raise();
}

void InputPanel::OnBeginDrag(engine::PointerEventData& eventData) {
    input_ = engine::Vector2(0);
    _start = eventData.position;
    OnBeginDragEvent.Raise(eventData);
    Publish();
}

void InputPanel::OnDrag(engine::PointerEventData& eventData) {
    // Both axes in screen widths, so a drag reads the same across and up.
    auto width = float(engine::Screen::Width());
    // On a screen 1000 wide, a 250 drag at scale 1 gives 0.25.
    engine::Vector2 d = (eventData.position - _start) / width * _sensifity;
    _delta = d;
    input_ = d;
    Publish();
}

void InputPanel::OnEndDrag(engine::PointerEventData& eventData) {
    input_ = engine::Vector2(0);
    OnEndDragEvent.Raise(eventData);
    Publish();
}

void InputPanel::Publish() {
    if (IInputReceiver* receiver = Receiver())
        receiver->UpdateInput(input_);
    OnUpdateInput.Raise(input_);
}

}  // namespace Vantrel
