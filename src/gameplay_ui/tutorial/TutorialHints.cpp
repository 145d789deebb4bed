// The look of the tutorial's two hints.
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiLook.h"
#include "gameplay_ui/popups/PopupWidgets.h"
#include "gameplay_ui/tutorial/UITutorial.h"
#include "graphics/Pictures.h"

namespace Bowsiege {

using namespace engine;
using namespace popup_widgets;

namespace {

// The finger of the aiming hint pulls down and back, as a drag that aims high does.
const Vector2 PULL_FROM{120, 40};
// Both points are relative to the finger's anchor in the hint. The finger moves 240 left and 240
// down, an even diagonal.
const Vector2 PULL_TO{-120, -200};
constexpr float PULL_SECONDS = 1.2f;
constexpr float FINGER_SIZE = 120;
constexpr Vector2 BOMB_HINT_SIZE{420, 200};
// Space between the button's top edge and the bubble's bottom edge.
constexpr float BOMB_HINT_GAP = 24;

// Loops the finger along its pull for as long as the hint is shown.
class DragFinger final : public Cloneable<DragFinger> {
protected:
    // Starts from PULL_FROM each time the hint is shown, so the loop never resumes from the middle
    // of a pull.
    void OnEnable() override {
        RectTransform* rect = RectTransform::Of(Owner());
        if (!rect)
            return;
        rect->SetAnchoredPosition(PULL_FROM);
        // The tween holds a Ref and not the raw pointer, so a step that comes after the finger is
        // destroyed does nothing.
        Ref<RectTransform> finger(rect);
        pull = TweenVector2(
                   rect, [finger] { return finger ? finger->AnchoredPosition() : Vector2(0); },
                   [finger](const Vector2& p) {
                       if (finger)
                           finger->SetAnchoredPosition(p);
                   },
                   PULL_TO, PULL_SECONDS)
                   ->SetEase(Ease::InOutSine)
                   ->SetLoops(-1, LoopType::Restart)
                   ->SetIgnoreTimeScale();
    }
    // The loop count of -1 never ends by itself, so hiding the hint has to kill the tween.
    void OnDisable() override {
        if (pull)
            pull->Kill();
        pull = nullptr;
    }

private:
    TweenPtr pull;
};

RectTransform& AimHint(RectTransform& screen) {
    RectTransform& hint = CreateUiObject("Aim Tutorial", screen);
    hint.SetAnchors(Vector2(0.5f, 0.45f), Vector2(0.5f, 0.45f));
    hint.SetSizeDelta(Vector2(900, 600));
    BrightLabel(hint, "Text", "Drag down to aim,\nlet go to shoot!", 64, Vector2(0.5f, 0.9f),
                Vector2(900, 180));
    RectTransform& start = CreateUiObject("Start", hint);
    // A half-transparent ring marks where the drag begins, at the same point the finger starts
    // from.
    start.SetAnchoredPosition(PULL_FROM);
    start.SetSizeDelta(Vector2(60));
    Image& ring = start.Owner().AddComponent<Image>();
    ring.SetSprite(UiLook::Circle());
    ring.SetColor(Vector4(1, 1, 1, 0.5f));
    ring.SetRaycastTarget(false);
    RectTransform& finger = CreateUiObject("Finger", hint);
    finger.SetSizeDelta(Vector2(FINGER_SIZE));
    Image& outline = finger.Owner().AddComponent<Image>();
    outline.SetSprite(UiLook::Circle());
    outline.SetColor(UiLook::Outline());
    outline.SetRaycastTarget(false);
    RectTransform& tip = CreateUiObject("Tip", finger);
    tip.Stretch();
    // The white tip is inset by two outline widths on every side, which leaves the dark circle
    // behind it visible as a rim.
    tip.SetOffsetMin(Vector2(UiLook::OUTLINE * 2));
    tip.SetOffsetMax(Vector2(-UiLook::OUTLINE * 2));
    Image& tipImage = tip.Owner().AddComponent<Image>();
    tipImage.SetSprite(UiLook::Circle());
    tipImage.SetColor(Vector4(1));
    tipImage.SetRaycastTarget(false);
    finger.Owner().AddComponent<DragFinger>();
    return hint;
}

// Places the bomb bubble beside the button when there is one with a parent rect, otherwise in the
// screen's lower right corner. It returns the image because the tutorial shows, scales and hides
// the hint through it.
Image& BombHint(RectTransform& screen, const RectTransform* bombButton) {
    RectTransform* parent = bombButton ? bombButton->ParentRect() : nullptr;
    RectTransform& hint = CreateUiObject("Ability Tutorial", parent ? *parent : screen);
    hint.SetSizeDelta(BOMB_HINT_SIZE);
    if (parent) {
        // Just above the button, lined up with its outer side so that it stays on the screen.
        bool rightHalf = bombButton->AnchorMin().x > 0.5f;
        // The hint is the button's sibling with the same anchors, so both anchored positions are
        // measured from the same point and can be added.
        hint.SetAnchors(bombButton->AnchorMin(), bombButton->AnchorMax());
        // The pivot is the bottom corner on the outer side, so the bubble extends inwards and also
        // scales from that corner during its pop and pulse.
        hint.SetPivot(Vector2(rightHalf ? 1.0f : 0.0f, 0));
        Vector2 size = bombButton->Size();
        Vector2 pivot = bombButton->Pivot();
        // Distance from the button's pivot to its outer edge. A 160 × 160 button with a centred
        // pivot in the right half gives 80, in the left half -80. The height added below is 80 +
        // 24 = 104, which puts the bubble's corner 24 above the button's.
        float side = rightHalf ? (1 - pivot.x) * size.x : -pivot.x * size.x;
        hint.SetAnchoredPosition(bombButton->AnchoredPosition() +
                                 Vector2(side, (1 - pivot.y) * size.y + BOMB_HINT_GAP));
    } else {
        hint.SetAnchors(Vector2(1, 0), Vector2(1, 0));
        hint.SetPivot(Vector2(1, 0));
        hint.SetAnchoredPosition(Vector2(-40, 320));
    }
    Image& bubble = hint.Owner().AddComponent<Image>();
    UiLook::StylePanel(bubble);
    // The bubble must not catch presses meant for what lies under it.
    bubble.SetRaycastTarget(false);
    Picture(hint, "bomb", Vector2(0.22f, 0.5f), Vector2(130));
    Label(hint, "Text", "Use a\nbomb!", 52, Vector2(0.64f, 0.5f), Vector2(260, 180));
    return bubble;
}

}  // namespace

// `touchPanel` and `bombButton` may be null: the tutorial then has no panel to switch off, and the
// bubble goes to its fallback corner.
UITutorial& BuildTutorial(RectTransform& screen, SceneObject* touchPanel,
                          const RectTransform* bombButton) {
    RectTransform& aim = AimHint(screen);
    Image& bomb = BombHint(screen, bombButton);
    // Both hints exist before the tutorial wakes, which hides them.
    SceneObject& holder = CreateUiObject("Tutorial", screen).Owner();
    // Kept inactive while the component is added and filled, so that Awake runs at SetActive(true)
    // with its references in place.
    holder.SetActive(false);
    auto& tutorial = holder.AddComponent<UITutorial>();
    tutorial.aimTutorial = Ref<SceneObject>(&aim.Owner());
    tutorial.abilityTutorial = Ref<Image>(&bomb);
    tutorial.touchPanel = Ref<SceneObject>(touchPanel);
    holder.SetActive(true);
    return tutorial;
}

}  // namespace Bowsiege
