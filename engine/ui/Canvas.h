#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

// The root of an interface drawn over the screen (a screen overlay). Its
// rectangle is the screen in interface units: the screen's pixels divided by
// the scale factor that its CanvasScaler computes (1 without one).
class Canvas final : public Cloneable<Canvas, Component> {
public:
    // Canvases draw in this order (lower first), then in order of creation.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    float ScaleFactor() const { return scaleFactor_; }
    // Screen overlays have no camera.
    const Camera* WorldCamera() const { return nullptr; }
    bool IsRootCanvas() const;
    Canvas* RootCanvas();

    // Lays out the current world's canvases now rather than at the frame's end.
    static void ForceUpdateCanvases();

    // Sets the canvas rectangle to a screen of this size.
    void FitScreen(int width, int height);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
};

// How a canvas scales with the screen. With ScaleWithScreenSize the layout is
// made against `referenceResolution` and the scale blends the width ratio (0)
// and the height ratio (1) logarithmically by `matchWidthOrHeight`.
class CanvasScaler final : public Cloneable<CanvasScaler, Component> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode UiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    float ConstantScaleFactor() const { return constantScale_; }
    void SetConstantScaleFactor(float s) { constantScale_ = s; }

    float ScaleFor(int width, int height) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0;
    float constantScale_ = 1;
};

// Fades and switches off a whole subtree of the interface.
class CanvasGroup final : public Cloneable<CanvasGroup, Component> {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    // Stops the groups above from applying to this subtree.
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// Clips the drawing and the pointer hits of everything below it to its rectangle.
class RectMask2D final : public Cloneable<RectMask2D, Component> {};

// The combined effect of the canvas groups above an object.
struct CanvasGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
CanvasGroupState CombinedCanvasGroups(const Component& below);

// The canvas on this object or the nearest one above it.
Canvas* NearestCanvas(const Transform& from);

}  // namespace engine
