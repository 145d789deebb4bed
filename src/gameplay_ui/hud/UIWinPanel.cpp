/*
 * Builds the win entrance as one sequence, with two endless motions kept outside it: the rays and
 * the pulse of the reward button. StartPosition sets the hidden state that WinAnim animates away
 * from, so it comes first.
 */
#include "gameplay_ui/hud/UIWinPanel.h"

#include "engine/tween/Tweens.h"
#include "gameplay_ui/hud/PanelTweens.h"

namespace Bowsiege {

using namespace engine;

namespace {

constexpr float PULSE_SCALE = 1.15f;
constexpr float PULSE_SECONDS = 0.2f;
constexpr float PULSE_PAUSE = 0.8f;
constexpr float AD_CONTINUE_WAIT = 1.5f;

}  // namespace

void UIWinPanel::StartPosition() {
    StartHidden({crown.Get(), coins.Get(), buttonContinue.Get(), buttonAdX2.Get()});
    if (buttonAdContinue)
        buttonAdContinue->SetAlpha(0);
    for (auto& horn : horns)
        if (horn)
            horn->SetLocalPosition(Vector3(0, float(hornsCloseOffsetY), 0));
}

void UIWinPanel::WinAnim(const INumberFormat& format, bool ad) {
    // Each loop adds one more degree, so at 0.05 seconds a step the rays make a full turn in 18
    // seconds.
    if (rays)
        TweenLocalRotateBy(*rays, Vector3(0, 0, 1), -1, rayRotationTime)
            ->SetLoops(-1, LoopType::Incremental)
            ->SetIgnoreTimeScale();

    Sequence& s = BeginAnimation();
    panel_tweens::AppendPop(s, crown.Get(), scaleTime);
    // Writing p + 1 < size keeps an empty list from underflowing and skips an odd last horn: with
    // five horns, p is 0 and 2.
    for (size_t p = 0; p + 1 < horns.size(); p += 2) {
        const Vector3 open = p == 0 ? nearHornsOpen : farHornsOpen;
        Transform* first = horns[p].Get();
        Transform* second = horns[p + 1].Get();
        // The interval stands in for a missing first horn, so the second one joins this pair's
        // step and not the step before it.
        if (first)
            s.Append(TweenLocalPosition(*first, open, hornsTime)->SetEase(Ease::InSine));
        else
            s.AppendInterval(hornsTime);
        if (second)
            s.Join(TweenLocalPosition(*second, -open, hornsTime)->SetEase(Ease::InSine));
    }
    AppendCoins(s, format);
    if (!ad) {
        panel_tweens::AppendPop(s, buttonContinue.Get(), scaleTime);
        return;
    }
    panel_tweens::AppendPop(s, buttonAdX2.Get(), scaleTime);
    Ref<Transform> pulsing = buttonAdX2;
    // An endless loop inside the sequence would keep the later steps from being reached, so the
    // pulse runs on its own, started once the pop is done. One round takes 0.2 + 0.2 + 0.8 = 1.2
    // seconds.
    s.AppendCallback([pulsing] {
        if (!pulsing)
            return;
        SequencePtr pulse = NewSequence();
        pulse->Append(TweenScale(*pulsing, PULSE_SCALE, PULSE_SECONDS)->SetEase(Ease::OutCubic));
        pulse->Append(TweenScale(*pulsing, 1, PULSE_SECONDS)->SetEase(Ease::InCubic));
        pulse->AppendInterval(PULSE_PAUSE);
        pulse->SetTarget(pulsing.Get());
        pulse->SetLoops(-1);
        pulse->SetIgnoreTimeScale();
    });
    s.AppendInterval(AD_CONTINUE_WAIT);
    if (CanvasGroup* group = buttonAdContinue.Get())
        s.Append(TweenFloat(
                     group, [group] { return group->Alpha(); },
                     [group](const float& a) { group->SetAlpha(a); }, 1, scaleTime)
                     ->SetEase(Ease::InOutQuart));
}

}  // namespace Bowsiege
