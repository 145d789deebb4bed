/*
 * Moves a content rectangle inside a view in answer to drags, wheel turns and its own velocity.
 * The input handlers set the content's position at once, after passing the wanted position through
 * the edge rules; the once-a-frame update then glides or springs the content and reports changes.
 * Both work on cached view and content bounds, measured in the view's own space, so the bounds
 * must be refreshed before an edge correction is computed. During a drag the update only samples
 * the velocity, which becomes the glide after release.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// How far past an edge a pull shows: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // The result approaches viewSize but never reaches it, and keeps the sign of the pull. In a
    // view 200 wide a pull of 100 shows as (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (viewport_)
        return viewport_.Get();
    return RectTransform::Of(Owner());
}

// Both rectangles end up relative to the view's pivot, so they can be compared directly. Without
// content the content bounds become an empty rectangle.
void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    if (!view)
        return;
    viewBounds_ = view->GetRect();
    if (!content_) {
        contentBounds_ = Rect();
        return;
    }
    // The content's corners seen from the view.
    auto corners = content_->GetWorldCorners();
    // Starting from opposite extremes lets the first corner set both limits; rotated content gets
    // its enclosing upright box.
    Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (auto& c : corners) {
        Vector2 p(view->GetTransform().InverseTransformPoint(c));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view is treated as filling it, around its pivot.
    Vector2 size = hi - lo, viewSize = viewBounds_.Size(), pivot = content_->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = viewSize[axis] - size[axis];
        // With a view 300 high, content 200 high and pivot y 1, the whole excess of 100 goes
        // below, so short content rests against the top. The widening also ensures that content
        // cannot lie inside both edges of an axis at once.
        if (excess > 0) {
            lo[axis] -= excess * pivot[axis];
            hi[axis] += excess * (1 - pivot[axis]);
        }
    }
    contentBounds_ = Rect::MinMax(lo, hi);
}

// Returns what must be added to the content's position, after a move by `delta`, to close a gap at
// an edge. If the content's left edge would stand 30 right of the view's, offset.x is -30. Gaps up
// to 0.001 are ignored, so rounding does not start a spring.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0);
    if (movementType_ == MovementType::Unrestricted)
        return offset;
    Vector2 min = contentBounds_.Min() + delta, max = contentBounds_.Max() + delta;
    if (horizontal_) {
        float minOffset = viewBounds_.Min().x - min.x, maxOffset = viewBounds_.Max().x - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        float minOffset = viewBounds_.Min().y - min.y, maxOffset = viewBounds_.Max().y - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    Vector2 current = content_->AnchoredPosition();
    if (!horizontal_)
        position.x = current.x;
    if (!vertical_)
        position.y = current.y;
    // The bounds follow each actual move, so later edge tests in the same frame see the new place.
    if (position != current) {
        content_->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// A press stops a glide before any drag begins; content past an elastic edge still springs back,
// since that depends on the offset.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content_)
        return;
    UpdateBounds();
    // The conversion can fail, so the start point has a defined value first.
    pointerStartLocalCursor_ = Vector2(0);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), e.position, nullptr,
                                                             pointerStartLocalCursor_);
    contentStartPosition_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !IsActiveAndEnabled() || !content_)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), e.position, nullptr,
                                                                  local))
        return;
    UpdateBounds();
    // The target is measured from where the drag began, not from the last frame. Adding up steps
    // would apply the rubber resistance again to content already held back.
    SetContentAnchoredPosition(
        Restrained(contentStartPosition_ + (local - pointerStartLocalCursor_)));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !content_)
        return;
    UpdateBounds();
    // The wheel scrolls the view as a desktop page scrolls (up shows what lies
    // above, a tilt right what lies to the right), so the content moves the
    // other way. A view that scrolls one way only takes the larger turn, down
    // and right both going forward.
    Vector2 view = e.scrollDelta;
    // With vertical scrolling only, a turn of (3, 1) becomes (0, -3), which at a sensitivity of
    // 120 moves the content up by 360.
    if (vertical_ && !horizontal_) {
        if (std::abs(view.x) > std::abs(view.y))
            view.y = -view.x;
        view.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(view.y) > std::abs(view.x))
            view.x = -view.y;
        view.y = 0;
    }
    // Past an edge an elastic view gives as a pull does: less and less the
    // further the wheel turns, and it springs back afterwards.
    SetContentAnchoredPosition(
        Restrained(content_->AnchoredPosition() - view * scrollSensitivity_));
    scrolling_ = true;
}

Vector2 ScrollRect::Restrained(Vector2 position) const {
    // The bounds describe the content where it is now, so the wanted position is turned into a
    // move from there.
    const Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
    position += offset;  // no offset when unrestricted
    // The position now lies on the edge, and the elastic case lets part of the pull back out: an
    // offset of -100 in a view 200 wide leaves the content about 43 past the edge.
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    return position;
}

// Clearing the drag flag makes further drag events do nothing until a new drag begins.
void ScrollRect::OnDisable() {
    dragging_ = scrolling_ = false;
    velocity_ = Vector2(0);
}

Vector2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    Vector2 out(0);
    for (int axis = 0; axis < 2; ++axis) {
        float range = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
        // Content 500 wide in a view of 200 has a range of 300; 150 hidden on the left gives 0.5.
        // A range of zero would divide by zero, so it yields just 0 or 1. An elastic pull can give
        // values outside 0 to 1.
        out[axis] = range <= 0
                        ? (viewBounds_.Min()[axis] > contentBounds_.Min()[axis] ? 1.0f : 0.0f)
                        : (viewBounds_.Min()[axis] - contentBounds_.Min()[axis]) / range;
    }
    return out;
}

void ScrollRect::LateUpdate() {
    if (!content_)
        return;
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2(0));
    // A zero time step would divide by zero in the velocity sample below.
    if (dt > 0) {
        if (!dragging_ && (offset != Vector2(0) || velocity_ != Vector2(0))) {
            Vector2 position = content_->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // The spring takes precedence over gliding on its axis, and SmoothDamp carries the
                // speed from frame to frame. Recent wheel input triples the smoothing time, from
                // 0.1 to 0.3 by default, so the spring resists the wheel less.
                if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity_[axis];
                    float smooth = scrolling_ ? elasticity_ * 3 : elasticity_;
                    position[axis] = math::SmoothDamp(position[axis], position[axis] + offset[axis],
                                                      speed, smooth, dt);
                    if (std::abs(speed) < 1)
                        speed = 0;
                    velocity_[axis] = speed;
                } else if (inertia_) {
                    // Raising the rate to dt makes the slowdown independent of frame rate: at
                    // 0.135, a speed of 1000 falls to 135 after a second. The cutoff below 1 ends
                    // a decay that would otherwise never reach zero.
                    velocity_[axis] *= std::pow(decelerationRate_, dt);
                    if (std::abs(velocity_[axis]) < 1)
                        velocity_[axis] = 0;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0;
                }
            }
            // Stops a glide at the edge, and also puts content back at once when a resize left a
            // gap.
            if (movementType_ == MovementType::Clamped)
                position += CalculateOffset(position - content_->AnchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            Vector2 newVelocity = (content_->AnchoredPosition() - prevPosition_) / dt;
            // Each frame blends in part of the newest speed, a sixth at 60 frames per second and
            // all of it from 0.1 seconds up, so one uneven frame does not decide the glide. This
            // must precede the update of prevPosition_ below.
            velocity_ += (newVelocity - velocity_) * std::min(dt * 10, 1.0f);
        }
    }
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        content_->AnchoredPosition() != prevPosition_) {
        onValueChanged.Invoke(NormalizedPosition());
        // Stored after the listeners run, so a position they set is the one remembered.
        prevPosition_ = content_->AnchoredPosition();
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
    }
    scrolling_ = false;
}

}  // namespace engine
