#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Upper/middle/lower by left/centre/right, in this order.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// Places and sizes its active children in a row or a column each layout pass.
class HorizontalOrVerticalLayoutGroup : public Component, public ILayoutElement {
public:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

    float Spacing() const { return spacing_; }
    void SetSpacing(float v) { spacing_ = v; }
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(RectOffset v) { padding_ = v; }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor v) { childAlignment_ = v; }
    void SetChildControlWidth(bool v) { childControlWidth_ = v; }
    void SetChildControlHeight(bool v) { childControlHeight_ = v; }
    void SetChildForceExpandWidth(bool v) { childForceExpandWidth_ = v; }
    void SetChildForceExpandHeight(bool v) { childForceExpandHeight_ = v; }
    bool ReverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) { reverse_ = v; }

    // The group's own wishes, from its children.
    float MinWidth() const override { return Total(0).min; }
    float PreferredWidth() const override { return Total(0).preferred; }
    float FlexibleWidth() const override { return Total(0).flexible; }
    float MinHeight() const override { return Total(1).min; }
    float PreferredHeight() const override { return Total(1).preferred; }
    float FlexibleHeight() const override { return Total(1).flexible; }

    // Sets the children's sizes and places along one axis (0 horizontal, 1 vertical).
    void SetChildrenAlongAxis(int axis);

protected:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    std::vector<RectTransform*> Children() const;
    Sizes ChildSizes(const RectTransform& child, int axis) const;
    Sizes Total(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;

    bool vertical_;
    float spacing_ = 0;
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool reverse_ = false;
};

class HorizontalLayoutGroup final
    : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : Cloneable(false) {}
};

class VerticalLayoutGroup final
    : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : Cloneable(true) {}
};

// Resizes its own rectangle to the layout's minimum or preferred size.
class ContentSizeFitter final : public Cloneable<ContentSizeFitter, Component> {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode HorizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode v) { horizontalFit_ = v; }
    FitMode VerticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode v) { verticalFit_ = v; }
    void SetLayoutAlongAxis(int axis);

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

// Runs the layout of a tree: widths first, top down, then heights (a wrapped
// text's height depends on the width it was given).
void RebuildLayout(RectTransform& root);

}  // namespace engine
