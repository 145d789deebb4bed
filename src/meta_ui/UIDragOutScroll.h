#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"

namespace Bowsiege {

// Lets a card be lifted out of its scroll view by holding it still for a
// moment; a swipe that starts on the card scrolls the view instead.
class UIDragOutScroll : public engine::Cloneable<UIDragOutScroll>,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerExitHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    static constexpr float HOLD_SECONDS = 0.3f;        // real time
    static constexpr float DRAG_AWAY_DISTANCE = 50;    // screen units
    static constexpr float LIFTED_SCALE = 1.2f;
    static constexpr float LIFT_SECONDS = 0.25f;
    static constexpr float DROP_SECONDS = 0.2f;

    engine::Event<> OnStartDrag;
    engine::Event<> OnFinishDrag;
    engine::Ref<engine::ScrollRect> scrollRect;

    bool Draggable() const { return draggable; }
    void SetDraggable(bool value) { draggable = value; }
    // The card follows the finger.
    bool DraggingSlot() const { return draggingSlot; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    engine::Routine HoldTimer();
    void Lift();
    void Drop();
    void StopHoldTimer();

    bool draggable = true;
    bool draggingSlot = false;
    bool dragging = false;  // a drag of the finger is under way
    engine::Vector3 initialPointerPosition{0};
    std::shared_ptr<engine::PointerEventData> data;
    engine::Ref<engine::Transform> cachedParent;
    int cachedSiblingIndex = 0;
    engine::RoutineHandle holdTimer;
};

}  // namespace Bowsiege
