/*
 * Builds the shared motion of the end panels on a sequence that the caller passes in. Raise acts
 * at once and sets the starting state; the Append functions then queue tweens that lead away from
 * it, so Raise has to come first. The tweens hold pointers to what they move, and the coin count
 * also writes back into the caller's integer as it runs.
 */
#include "gameplay_ui/hud/PanelTweens.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace Bowsiege::panel_tweens {

using namespace engine;

namespace {

constexpr const char* COIN_PATTERN = "#.##";

}  // namespace

void Raise(RectTransform& rect, int offsetY, Text* counter) {
    Transform& t = rect.GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vector3(0, float(offsetY), 0));
    if (CanvasGroup* group = rect.Owner().GetComponent<CanvasGroup>())
        group->SetAlpha(0);
    if (counter)
        counter->SetText("0");
}

// The end point is fixed at (0, 0), not the position before Raise, so a panel must rest at
// anchored zero.
void AppendDropIn(Sequence& sequence, RectTransform& rect, float seconds) {
    RectTransform* r = &rect;
    sequence.Append(TweenVector2(
                        r, [r] { return r->AnchoredPosition(); },
                        [r](const Vector2& v) { r->SetAnchoredPosition(v); }, Vector2(0), seconds)
                        ->SetEase(Ease::OutQuad));
    if (CanvasGroup* group = rect.Owner().GetComponent<CanvasGroup>())
        sequence.Join(TweenFloat(
                          group, [group] { return group->Alpha(); },
                          [group](const float& a) { group->SetAlpha(a); }, 1, seconds)
                          ->SetEase(Ease::OutQuad));
}

void AppendPop(Sequence& sequence, Transform* node, float seconds) {
    // Without a node the same time still passes, so the steps appended later keep their timing.
    if (node)
        sequence.Append(TweenScale(*node, 1, seconds)->SetEase(Ease::InOutQuart));
    else
        sequence.AppendInterval(seconds);
}

void AppendCount(Sequence& sequence, const Object& owner, int& counter, int total, float seconds,
                 Text* label, const INumberFormat& format) {
    int* value = &counter;
    // The label may vanish during the count and is checked on each step; the counter and the
    // format are plain pointers and must outlive the sequence.
    Ref<Text> text(label);
    const INumberFormat* f = &format;
    sequence.Append(TweenFloat(
                        &owner, [value] { return float(*value); },
                        [value, text, f](const float& v) {
                            *value = int(std::lround(v));
                            if (text)
                                text->SetText(CoinsLabel(*f, *value));
                        },
                        float(total), seconds)
                        ->SetEase(Ease::OutExpo));
}

std::string CoinsLabel(const INumberFormat& format, int coins) {
    return "+" + format.FormatNum(coins, COIN_PATTERN);
}

}  // namespace Bowsiege::panel_tweens
