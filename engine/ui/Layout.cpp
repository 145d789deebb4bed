/*
 * Computes interface layout in two passes over a tree, one for each axis. At each object a fitter
 * may first resize the rectangle, then a layout group divides that rectangle among its children,
 * and the walk goes on into them. The groups measure children through LayoutUtility, which merges
 * the answers of the layout elements on one object; a nested group is such an element too, so
 * measuring recurses down the tree. Nothing is cached between calls, and sizes are measured again
 * whenever they are asked for.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

bool Live(const Component& c) {
    return c.Enabled() && c.Owner().ActiveInHierarchy();
}

// Merges one property over the live elements of an object. The highest priority that gives a value
// wins, and equal priorities take the larger value: with 50 and 80 at priority 0 and -1 at
// priority 1, the result is 80.
template <class F>
float LayoutProperty(const RectTransform& rect, F property, float defaultValue) {
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (auto& [component, e] : rect.Parts().layoutElements) {
        if (!component || !Live(*component))
            continue;
        int priority = e->LayoutPriority();
        if (priority < maxPriority)
            continue;
        float v = property(*e);
        // Skipped before maxPriority is raised, so an element with no say can't hide the answers
        // of lower priorities.
        if (v < 0)
            continue;
        if (priority > maxPriority) {
            value = v;
            maxPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](auto& e) { return e.MinWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](auto& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = axis == 0 ? LayoutProperty(
                                      rect, [](auto& e) { return e.PreferredWidth(); }, 0)
                                : LayoutProperty(
                                      rect, [](auto& e) { return e.PreferredHeight(); }, 0);
    // Keeps preferred at or above minimum, which the interpolation in SetChildrenAlongAxis relies
    // on.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](auto& e) { return e.FlexibleWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](auto& e) { return e.FlexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (auto& [component, e] : rect.Parts().layoutElements)
        if (auto* element = dynamic_cast<const LayoutElement*>(e);
            element && component && component->Enabled())
            if (element->IgnoreLayout())
                return true;
    return false;
}

// Gathers the children that take part, in hierarchy order or reversed. Total and
// SetChildrenAlongAxis both use this list, so the measured sizes and the placed children agree.
std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : GetTransform().Children()) {
        auto* rt = RectTransform::Of(t->Owner());
        if (rt && t->Owner().ActiveInHierarchy() && !LayoutUtility::IgnoresLayout(*rt))
            out.push_back(rt);
    }
    if (reverse_)
        std::reverse(out.begin(), out.end());
    return out;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(
    const RectTransform& child, int axis) const {
    bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    Sizes s;
    // A child whose size is not controlled counts with its size delta. That is its real size once
    // SetChildAlongAxis has joined its anchors.
    if (!control) {
        s.min = s.preferred = child.SizeDelta()[axis];
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion grants at least one share of the surplus, even to a child that asks for
    // none.
    if (expand)
        s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// Sums the children along the group's own direction and takes the largest across it. Two children
// preferring 50 with spacing 10 and padding 5 on each side give 10 + 60 + 60 - 10 = 120.
HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Total(int axis) const {
    float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
    // True when the axis runs across the group's direction, as with widths in a vertical group.
    bool alongOtherAxis = vertical_ != (axis == 1);
    Sizes total{padding, padding, 0};
    auto children = Children();
    for (RectTransform* child : children) {
        Sizes s = ChildSizes(*child, axis);
        if (alongOtherAxis) {
            total.min = std::max(s.min + padding, total.min);
            total.preferred = std::max(s.preferred + padding, total.preferred);
            total.flexible = std::max(s.flexible, total.flexible);
        } else {
            total.min += s.min + spacing_;
            total.preferred += s.preferred + spacing_;
            total.flexible += s.flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        // The loop added a spacing after each child, and the last one has no neighbour to be kept
        // from.
        total.min -= spacing_;
        total.preferred -= spacing_;
    }
    total.preferred = std::max(total.min, total.preferred);
    return total;
}

float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
    int a = int(childAlignment_);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis,
                                                   float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float available = RectTransform::Of(Owner())->Size()[axis];
    // In a width of 300 with padding 10 on both sides, content of 180 leaves 100 over; centred, it
    // starts at 10 + 50 = 60. Content that is too large gives a negative surplus, which moves the
    // start back by the same rule.
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

namespace {

// Anchors the child to the parent's top-left corner and places it `pos` in from
// that corner (down for the vertical axis).
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetAnchors(Vector2(0, 1), Vector2(0, 1));
    Vector2 sd = child.SizeDelta();
    sd[axis] = size;
    child.SetSizeDelta(sd);
    Vector2 ap = child.AnchoredPosition();
    // The anchored position refers to the pivot, and y points up while `pos` counts down. At pivot
    // 0.5, a position of 10 and a size of 40 give 30 horizontally and -30 vertically.
    ap[axis] =
        axis == 0 ? pos + size * child.Pivot()[axis] : -pos - size * (1.0f - child.Pivot()[axis]);
    child.SetAnchoredPosition(ap);
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    auto* self = RectTransform::Of(Owner());
    if (!self)
        return;
    float size = self->Size()[axis];
    bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = vertical_ != (axis == 1);
    auto children = Children();
    if (alongOtherAxis) {
        float inner = size - (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
        for (RectTransform* child : children) {
            Sizes s = ChildSizes(*child, axis);
            // Across the group each child is sized alone. With 180 inside the padding, minimum 20
            // and preferred 50, it gets 50, or the full 180 if flexible. The inner max keeps the
            // clamp's upper bound from falling below its lower one.
            float required =
                std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float inCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + inCell, child->SizeDelta()[axis]);
            }
        }
        return;
    }
    Sizes total = Total(axis);
    float pos = axis == 0 ? padding_.left : padding_.top;
    float flexibleMultiplier = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // With no flexible child the surplus stays empty and only shifts the whole row; otherwise
        // it is shared out by flexible weight.
        if (total.flexible == 0)
            pos = StartOffset(
                axis, total.preferred - (axis == 0 ? padding_.Horizontal() : padding_.Vertical()));
        else if (total.flexible > 0)
            flexibleMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0;
    // Below the preferred total, the children shrink by the same fraction of their range: minimum
    // 100, preferred 200 and size 150 give 0.5. The test avoids dividing by zero when both totals
    // are equal.
    if (total.min != total.preferred)
        minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        Sizes s = ChildSizes(*child, axis);
        float childSize =
            s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            // The child keeps its own size and is aligned inside the cell it was granted, while
            // `pos` still advances by the whole cell.
            float inCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + inCell, child->SizeDelta()[axis]);
        }
        pos += childSize + spacing_;
    }
}

void ContentSizeFitter::SetLayoutAlongAxis(int axis) {
    FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    auto* rect = RectTransform::Of(Owner());
    if (fit == FitMode::Unconstrained || !rect)
        return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                         : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis(axis), size);
}

namespace {

// The order matters: the fitter settles this rectangle before the group divides it, and the
// children are visited after the group has sized them. An inactive object ends the walk for its
// whole subtree.
void LayoutAxis(RectTransform& rect, int axis) {
    SceneObject& o = rect.Owner();
    if (!o.ActiveInHierarchy())
        return;
    const UiParts& parts = rect.Parts();
    if (ContentSizeFitter* fitter = parts.fitter.Get(); fitter && fitter->Enabled())
        fitter->SetLayoutAlongAxis(axis);
    if (auto* group = parts.layoutGroup.Get(); group && group->Enabled())
        group->SetChildrenAlongAxis(axis);
    for (Transform* child : rect.GetTransform().Children())
        if (auto* rt = RectTransform::Of(child->Owner()))
            LayoutAxis(*rt, axis);
}

}  // namespace

void RebuildLayout(RectTransform& root) {
    LayoutAxis(root, 0);
    LayoutAxis(root, 1);
}

}  // namespace engine
