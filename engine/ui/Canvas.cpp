/*
 * Finds canvases up the transform tree, fits a canvas to the screen and combines the canvas groups
 * above an object. FitScreen takes its scale from the CanvasScaler and puts it on the transform,
 * so the layout below works in interface units. Enabled canvases register with the UiSystem, which
 * ForceUpdateCanvases asks for an early layout.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
Canvas* CanvasOn(const SceneObject& o) {
    if (auto* rt = RectTransform::Of(o))
        return rt->Parts().canvas.Get();
    return o.GetComponent<Canvas>();
}
}  // namespace

Canvas* NearestCanvas(const Transform& from) {
    for (const Transform* t = &from; t; t = t->Parent())
        if (Canvas* c = CanvasOn(t->Owner()))
            return c;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    Transform* parent = GetTransform().Parent();
    // The search starts at the parent because NearestCanvas also looks at the object it is given,
    // which here would find this canvas.
    return !parent || !NearestCanvas(*parent);
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = CanvasOn(t->Owner()))
            root = c;
    return root;
}

void Canvas::ForceUpdateCanvases() {
    World::Current().System<UiSystem>().UpdateLayout();
}

void Canvas::FitScreen(int width, int height) {
    auto* scaler = Owner().GetComponent<CanvasScaler>();
    scaleFactor_ = scaler && scaler->Enabled() ? scaler->ScaleFor(width, height) : 1.0f;
    auto* rect = RectTransform::Of(Owner());
    if (!rect)
        rect = &Owner().AddComponent<RectTransform>();
    Transform& t = GetTransform();
    if (t.LocalScale() != Vector3(scaleFactor_))
        t.SetLocalScale(Vector3(scaleFactor_));
    if (t.LocalRotation() != math::Identity())
        t.SetLocalRotation(math::Identity());
    rect->SetAnchors(Vector2(0), Vector2(0));
    rect->SetPivot(Vector2(0.5f));
    // The size is divided by the scale because the transform multiplies it back. A 540x1200 screen
    // at scale 0.5 gives a 1080x2400 rectangle, while the position below stays in pixels: (270,
    // 600), the screen's centre.
    rect->SetSizeDelta(Vector2(float(width), float(height)) / scaleFactor_);
    rect->SetAnchoredPosition(Vector2(float(width), float(height)) * 0.5f);
}

void Canvas::OnEnable() {
    GetWorld().System<UiSystem>().Register(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = GetWorld().FindSystem<UiSystem>())
        ui->Unregister(*this);
}

float CanvasScaler::ScaleFor(int width, int height) const {
    if (mode_ == ScaleMode::ConstantPixelSize)
        return constantScale_;
    // Zero or negative sizes have no usable logarithm, so they give a scale of 1.
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || width <= 0 || height <= 0)
        return 1;
    // Logarithms let opposite ratios cancel: a width ratio of 2 and a height ratio of 0.5 give 1
    // and -1, so a match of 0.5 yields a scale of 1, where a plain average would yield 1.25.
    float w = std::log2(float(width) / referenceResolution_.x);
    float h = std::log2(float(height) / referenceResolution_.y);
    return std::exp2(w + (h - w) * match_);
}

CanvasGroupState CombinedCanvasGroups(const Component& below) {
    CanvasGroupState state;
    for (const Transform* t = &below.GetTransform(); t; t = t->Parent()) {
        RectTransform* rt = RectTransform::Of(t->Owner());
        CanvasGroup* g = rt ? rt->Parts().group.Get() : t->Owner().GetComponent<CanvasGroup>();
        if (!g || !g->Enabled())
            continue;
        state.alpha *= g->Alpha();
        state.interactable = state.interactable && g->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
        // The walk stops after this group's own values are applied. A disabled group was skipped
        // above, so its flag does not stop the walk.
        if (g->IgnoreParentGroups())
            break;
    }
    return state;
}

}  // namespace engine
