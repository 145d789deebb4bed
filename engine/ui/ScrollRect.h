#pragma once

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A scroll view: dragging moves `content` inside `viewport` (its own rectangle
// when unset; give the viewport a RectMask2D to clip). After release the
// content glides on and slows down (inertia), and springs back inside the view
// when it was pulled past an edge (elastic). Drag handlers of widgets inside the
// content may forward their drags here, as a card that can also be dragged out does.
class ScrollRect final : public Cloneable<ScrollRect>,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* r) { content_ = Ref<RectTransform>(r); }
    RectTransform* Viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* r) { viewport_ = Ref<RectTransform>(r); }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    // Seconds the content takes to spring back.
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float v) { elasticity_ = v; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    // The share of the velocity left after one second of gliding.
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float v) { decelerationRate_ = v; }
    // Interface units the content moves for one turn of the wheel.
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }
    // Interface units per second.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool Dragging() const { return dragging_; }
    // 0 at the content's left or bottom end, 1 at its right or top end.
    Vector2 NormalizedPosition();
    void StopMovement() { velocity_ = Vector2(0); }

    UiEvent<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* ViewRect() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    // Where the content goes when moved to `position`: kept within the bounds,
    // or past an edge of an elastic view held back the more the further it goes.
    Vector2 Restrained(Vector2 position) const;
    void SetContentAnchoredPosition(Vector2 position);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 120;  // a few lines of text

    Vector2 velocity_{0};
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStartLocalCursor_{0};
    Vector2 contentStartPosition_{0};
    Vector2 prevPosition_{0};
    Rect viewBounds_;
    Rect contentBounds_;
    Rect prevViewBounds_;
    Rect prevContentBounds_;
};

}  // namespace engine
