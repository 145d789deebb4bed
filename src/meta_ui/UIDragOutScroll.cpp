/*
 * Tells a hold from a swipe on a card in a scrolling list. Pressing starts a timer routine; if it
 * runs out with the finger still near its starting point, the card is lifted out of the list and
 * drag events move it, otherwise they go to the scroll view. Releasing or leaving the card early
 * stops the timer. A lifted card is dropped at the end of the drag, or on release if no drag
 * began.
 */
#include "meta_ui/UIDragOutScroll.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Bowsiege {

using namespace engine;

void UIDragOutScroll::OnPointerDown(PointerEventData& e) {
    if (!draggable) return;
    data = e.shared_from_this();
    initialPointerPosition = Vector3(e.position, 0);
    StopHoldTimer();
    holdTimer = StartRoutine(HoldTimer());
}

void UIDragOutScroll::OnPointerUp(PointerEventData&) {
    StopHoldTimer();
    // A card lifted and let go without moving the finger never got a drag to end.
    if (draggingSlot && !dragging) Drop();
}

void UIDragOutScroll::OnPointerExit(PointerEventData&) { StopHoldTimer(); }

void UIDragOutScroll::StopHoldTimer() {
    if (holdTimer) StopRoutine(holdTimer);
    holdTimer = {};
}

Routine UIDragOutScroll::HoldTimer() {
    float t = 0;
    bool draggedAway = false;
    do {
        t += Time::UnscaledDeltaTime();
        // The flag is never reset during a hold, so a finger that moves 60 units away and comes
        // back still does not lift the card.
        if (data && glm::distance(initialPointerPosition, Vector3(data->position, 0)) > DRAG_AWAY_DISTANCE)
            draggedAway = true;
        co_await EndOfFrame();
    } while (t < HOLD_SECONDS);
    // A finger that already swiped away is scrolling the panel: the card stays in it.
    if (!draggedAway) Lift();
}

void UIDragOutScroll::Lift() {
    Transform& card = GetTransform();
    KillTweensOf(card);
    TweenScale(card, LIFTED_SCALE, LIFT_SECONDS)->SetEase(Ease::OutSine);
    cachedParent = card.Parent();
    // Parent and index must be read before the card is moved, since Drop uses them to put it back
    // in its old place.
    cachedSiblingIndex = card.GetSiblingIndex();
    // Out of the scroll content and its clipping viewport, to the scroll view's own level.
    Transform* content = card.Parent();
    Transform* viewport = content ? content->Parent() : nullptr;
    Transform* scrollView = viewport ? viewport->Parent() : nullptr;
    card.SetParent(scrollView, true);
    draggingSlot = true;
    OnStartDrag.Raise();
}

void UIDragOutScroll::Drop() {
    // Listeners run first, while DraggingSlot() is still true. They may rebuild the panel that
    // holds this card; its destruction waits for the end of the frame, so the steps below still
    // have an object to work on.
    OnFinishDrag.Raise();
    Transform& card = GetTransform();
    if (cachedParent) {
        card.SetParent(cachedParent.Get(), true);
        card.SetSiblingIndex(cachedSiblingIndex);
    }
    KillTweensOf(card);
    TweenScale(card, 1.0f, DROP_SECONDS)->SetEase(Ease::InSine);
    draggingSlot = false;
}

void UIDragOutScroll::OnBeginDrag(PointerEventData& e) {
    dragging = true;
    if (scrollRect) scrollRect->OnBeginDrag(e);
}

void UIDragOutScroll::OnDrag(PointerEventData& e) {
    if (draggingSlot)
        GetTransform().SetPosition(Vector3(e.position, 0));
    else if (scrollRect)
        scrollRect->OnDrag(e);
}

void UIDragOutScroll::OnEndDrag(PointerEventData& e) {
    dragging = false;
    // The scroll view was told of the drag's beginning even if the card was lifted, so it must be
    // told of the end too.
    if (scrollRect) scrollRect->OnEndDrag(e);
    if (draggingSlot) Drop();
}

}  // namespace Bowsiege
