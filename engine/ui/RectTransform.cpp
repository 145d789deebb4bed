/*
 * Derives an element's rectangle from its anchors, pivot and size delta, and keeps the Transform's
 * local position in step with them. The Transform can also be moved directly, so `written_`
 * remembers the last position stored here, and Sync treats a difference as an outside move.
 * Setters therefore run Sync, change fields, then call Apply, which writes the position and
 * repeats this for the children. The utility functions at the end map screen points into a
 * rectangle's own space.
 */
#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// The cached parent is left out, so the copy looks up its own when first asked.
RectTransform::RectTransform(const RectTransform& other)
    : Cloneable(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchoredPosition_(other.anchoredPosition_),
      written_(other.written_),
      hasWritten_(other.hasWritten_) {}

RectTransform* RectTransform::Of(const SceneObject& object) {
    // Interface objects get their RectTransform first, right after the Transform.
    const auto& components = object.Components();
    // The exact type test makes the static cast valid; anything else takes the general lookup.
    if (components.size() > 1 && typeid(*components[1]) == typeid(RectTransform))
        return static_cast<RectTransform*>(components[1].get());
    return object.GetComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    if (!parent)
        return nullptr;
    // Only a found rectangle counts as cached. An empty result is looked up again, so a
    // RectTransform added to the parent later is noticed.
    if (parent == parentTransform_ && parentRect_)
        return parentRect_.Get();
    RectTransform* rect = Of(parent->Owner());
    parentTransform_ = parent;
    parentRect_ = Ref<RectTransform>(rect);
    return rect;
}

// The rectangle is in the element's own space with the pivot at the origin. Stretched over a
// parent 200 wide with a size delta of -20 and pivot 0.5, it is 180 wide and starts at -90. The
// size is computed up through the parents on each call.
Rect RectTransform::GetRect() const {
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2(0);
    Vector2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point in the parent's space from which the anchored position counts. For a parent spanning
// -100 to 100, anchors 0 and 1 with pivot 0.25 give -50.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = ParentRect();
    if (!parent)
        return Vector2(0);
    Rect p = parent->GetRect();
    Vector2 lo = p.Min() + anchorMin_ * p.Size();
    Vector2 hi = p.Min() + anchorMax_ * p.Size();
    return lo + (hi - lo) * pivot_;
}

// Reads back a local position someone else gave the Transform. A fresh
// element starts at its anchored position (zero unless set).
void RectTransform::Sync() const {
    Transform& t = GetTransform();
    Vector3 lp = t.LocalPosition();
    if (!hasWritten_) {
        hasWritten_ = true;
        written_ = AnchorReference() + anchoredPosition_;
        if (lp.x != written_.x || lp.y != written_.y)
            t.SetLocalPosition(Vector3(written_, lp.z));
    } else if (lp.x != written_.x || lp.y != written_.y) {
        // A local x of 30 with the reference at -50 becomes an anchored 80. The children need no
        // update, since their places depend on this element's size and pivot, not on its position.
        anchoredPosition_ = Vector2(lp) - AnchorReference();
        written_ = Vector2(lp);
    }
}

void RectTransform::Apply() {
    // For a child reached from its parent's Apply, this picks up an outside move before the
    // position is overwritten.
    Sync();
    Transform& t = GetTransform();
    Vector3 lp = t.LocalPosition();
    Vector2 xy = AnchorReference() + anchoredPosition_;
    if (lp.x != xy.x || lp.y != xy.y)
        t.SetLocalPosition(Vector3(xy, lp.z));
    written_ = xy;
    ApplyChildren();
}

void RectTransform::ApplyChildren() {
    for (Transform* child : GetTransform().Children())
        if (auto* rt = Of(child->Owner()))
            rt->Apply();
}

Vector2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Needed before the assignment: otherwise the Sync inside Apply could find an outside move and
    // replace the new value with it.
    Sync();
    if (anchoredPosition_ == v)
        return;
    anchoredPosition_ = v;
    Apply();
}

// Each of these keeps the anchored position, so the element's own rectangle and
// its children's places follow.
void RectTransform::SetAnchorMin(Vector2 v) {
    Sync();
    if (anchorMin_ == v)
        return;
    anchorMin_ = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    if (anchorMax_ == v)
        return;
    anchorMax_ = v;
    Apply();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    if (anchorMin_ == min && anchorMax_ == max)
        return;
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    if (pivot_ == v)
        return;
    pivot_ = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    if (sizeDelta_ == v)
        return;
    sizeDelta_ = v;
    Apply();
}

// Distance of the lower-left corner from the lower-left anchor. Anchored at 10 with size delta 100
// and pivot 0.5, the offsets are -40 and 60.
Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta_ * pivot_;
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // OffsetMin also syncs, so the fields are current before they change. Moving the minimum from
    // -40 to -20 cuts the size delta from 100 to 80 and shifts the anchored position from 10 to
    // 20, which leaves the maximum at 60.
    Vector2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2(1) - pivot_);
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = int(axis);
    RectTransform* parent = ParentRect();
    float parentSize = parent ? parent->GetRect().Size()[i] : 0.0f;
    Vector2 sd = sizeDelta_;
    // Takes off what the anchors already supply: a size of 150 stretched over a parent of 200
    // needs a delta of -50.
    sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Sync();
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // At the right or top edge, inward is negative. An inset of 10 with size 40 and pivot 0.5
    // gives -30, so the far side lies 10 inside the edge.
    anchoredPosition_[axis] =
        end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    Apply();
}

void RectTransform::Stretch() {
    Sync();
    anchorMin_ = Vector2(0);
    anchorMax_ = Vector2(1);
    sizeDelta_ = Vector2(0);
    anchoredPosition_ = Vector2(0);
    Apply();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = GetRect();
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    // Lower left, upper left, upper right, lower right.
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height),
            at(r.x + r.width, r.y)};
}

// The upright box around the four corners, so a rotated element gets a box larger than itself.
// World x and y are used directly as screen coordinates.
Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    Vector2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint, const Camera*,
                                                              Vector3& worldPoint) {
    // A screen-overlay canvas: the ray runs along +z through the screen point.
    const Transform& t = rect.GetTransform();
    Vector3 normal = t.Rotation() * Vector3(0, 0, 1);
    Vector3 origin = t.Position();
    Vector3 from(screenPoint, -1.0f);
    float denom = normal.z;
    // The plane is edge-on to the ray and has no single crossing point; `worldPoint` is then left
    // unchanged.
    if (std::abs(denom) < 1e-6f)
        return false;
    float distance = glm::dot(origin - from, normal) / denom;
    worldPoint = from + Vector3(0, 0, distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              const Camera* cam,
                                                              Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world))
        return false;
    localPoint = Vector2(rect.GetTransform().InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screenPoint, const Camera* cam) {
    Vector2 local;
    // The local point and GetRect both have the pivot as origin, so rotation and scale are already
    // accounted for.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local) &&
           rect.GetRect().Contains(local);
}

RectTransform& CreateUiObject(std::string name, Transform* parent) {
    SceneObject& object = World::Current().CreateObject(std::move(name), parent);
    // Added before other components, so that it lands in the slot Of checks first.
    return object.AddComponent<RectTransform>();
}

}  // namespace engine
