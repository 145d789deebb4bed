#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace Vantrel {

class IInputReceiver {
public:
    virtual ~IInputReceiver() = default;
    virtual void UpdateInput(engine::Vector2 input) = 0;
};

// A full-screen interface element that turns a drag into an input vector,
// measured from where the drag began in screen widths (both axes divided by
// the width). Give its object a raycast-target graphic (a clear image) so that
// it catches the finger.
class InputPanel final : public engine::Cloneable<InputPanel>,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    InputPanel() = default;
    // A copy keeps its settings but none of the original's listeners or receiver.
    InputPanel(const InputPanel& other);

    engine::Event<engine::PointerEventData&> OnBeginDragEvent;
    engine::Event<engine::PointerEventData&> OnEndDragEvent;
    engine::Event<engine::Vector2> OnUpdateInput;
    engine::Event<> OnEnableInput;
    engine::Event<> OnDisableInput;

    // Input scale.
    float _sensifity = 1;

    engine::Vector2 Input() const { return input_; }
    // The one receiver, or nullptr. A receiver that is a component and is
    // destroyed reads as none.
    IInputReceiver* Receiver() const;
    void SetReceiver(IInputReceiver* receiver);

    // Switches the panel on (it takes drags again), then raises OnEnableInput.
    void EnableInput();
    // Switches the panel off, then raises OnDisableInput.
    void DisableInput();

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    void Publish();

    engine::Vector2 _start{0};
    engine::Vector2 _delta{0};
    engine::Vector2 input_{0};
    IInputReceiver* receiver_ = nullptr;
    engine::Ref<engine::Component> receiverComponent_;
};

}  // namespace Vantrel
