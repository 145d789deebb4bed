#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct RaycastResult {
    Ref<SceneObject> gameObject;  // the graphic's object that was hit, or empty
    Vector2 screenPosition{0};
    int depth = 0;  // drawing order: higher is drawn later, on top
};

// What the interface knows about one pointer (a finger or the mouse). One
// record lives from press to release and is updated in place while the finger
// moves; a handler that wants to read it later keeps `shared_from_this()`.
// Positions are screen pixels, origin bottom-left, y up.
struct PointerEventData : std::enable_shared_from_this<PointerEventData> {
    int pointerId = 0;
    Vector2 position{0};
    Vector2 delta{0};          // movement since the previous frame
    Vector2 pressPosition{0};  // where the current press began
    Vector2 scrollDelta{0};
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    Ref<SceneObject> pointerEnter;     // the top-most object under the pointer
    Ref<SceneObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<SceneObject> rawPointerPress;  // the object hit at the press, handler or not
    Ref<SceneObject> pointerDrag;      // the object that takes the drag
    Ref<SceneObject> lastPress;        // the previous press's object, for counting quick clicks
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<SceneObject>> hovered;  // every object the pointer is inside of, deepest first

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

// Handler interfaces. A component that implements one receives that event when
// the pointer event is routed to its object (top-most hit, then up the parents
// to the first object with a handler), provided it is active and enabled.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent at the press to the object that would take a drag (a scroll view stops its glide).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
