#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Rect.h"

namespace engine {

class Camera;
class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class HorizontalOrVerticalLayoutGroup;
class ILayoutElement;
class RectMask2D;
class SceneObject;
class Selectable;

// The interface components of one object, found once and kept until the
// object's components change.
struct UiParts {
    Ref<Graphic> graphic;
    Ref<CanvasGroup> group;
    Ref<RectMask2D> mask;
    Ref<HorizontalOrVerticalLayoutGroup> layoutGroup;
    Ref<ContentSizeFitter> fitter;
    Ref<Canvas> canvas;
    Ref<Selectable> selectable;
    std::vector<std::pair<Ref<Component>, const ILayoutElement*>> layoutElements;
};

// The 2D layout of an interface element, kept beside the object's Transform.
// The anchors are fractions of the parent's rectangle; the anchored position
// places this element's pivot relative to the anchors' reference point. The
// Transform's local position is written from these values, and a change made
// to the Transform directly (moving a card with the finger) is read back.
// Interface space is screen pixels for a screen-overlay canvas: origin
// bottom-left, y up.
class RectTransform final : public Cloneable<RectTransform, Component> {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Corners relative to the lower and upper anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors (0,0)-(1,1) with zero offsets: fills the parent.
    void Stretch();

    // In this element's own space, relative to its pivot.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Bottom-left, top-left, top-right, bottom-right, in world (screen) space.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The screen-space bounding rectangle of the world corners.
    Rect ScreenRect() const;

    RectTransform() = default;
    // A copy finds its own parts and parent.
    RectTransform(const RectTransform& other);

    RectTransform* ParentRect() const;
    // The interface components on this object.
    const UiParts& Parts() const;
    // The RectTransform of an object, or nullptr.
    static RectTransform* Of(const SceneObject& object);
    // Writes the Transform's local position from the layout values, here and below.
    void Apply();

private:
    Vector2 AnchorReference() const;
    void Sync() const;
    void ApplyChildren();

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 sizeDelta_{100.0f};
    mutable Vector2 anchoredPosition_{0};
    mutable Vector2 written_{0};
    mutable bool hasWritten_ = false;

    mutable UiParts parts_;
    mutable size_t partsCount_ = size_t(-1);
    mutable const Component* partsLast_ = nullptr;
    mutable const Transform* parentTransform_ = nullptr;
    mutable Ref<RectTransform> parentRect_;
};

// Screen-point conversions for screen-overlay canvases (`cam` empty).
class RectTransformUtility {
public:
    // The point where the screen ray meets the rectangle's plane, in its own space.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* cam = nullptr);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
};

// Adds a scene object with a RectTransform under `parent` (a RectTransform's object, or none).
RectTransform& CreateUiObject(std::string name, Transform* parent = nullptr);
inline RectTransform& CreateUiObject(std::string name, RectTransform& parent) {
    return CreateUiObject(std::move(name), &parent.GetTransform());
}

}  // namespace engine
