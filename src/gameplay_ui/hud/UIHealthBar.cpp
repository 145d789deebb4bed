/*
 * Shows one side's health by tweening two bars to the same width, the pale one later than the
 * coloured one. Start picks the side by team and subscribes to the level and to that side's
 * damage. Each damage event stops the running motion, rewrites the unit count and starts new
 * tweens from where the bars are.
 */
#include "gameplay_ui/hud/UIHealthBar.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "graphics/Pictures.h"

namespace Bowsiege {

using namespace engine;

namespace {

constexpr float SHAKE_SECONDS = 0.5f;
const Vector2 SHAKE_STRENGTH{0, 5};
constexpr int SHAKE_VIBRATO = 50;
constexpr float SHAKE_RANDOMNESS = 180;

}  // namespace

void UIHealthBar::Start() {
    level = Level::Instance();
    if (!level)
        return;
    if (team == 0) {
        sideController = level->GetPlayerController();
    } else {
        sideController = level->GetAIController();
        if (const Faction* faction = level->CurrentFaction();
            faction && icon && !faction->HealthBarIcon.empty())
            icon->SetSprite(Pictures::Shared().Get(faction->HealthBarIcon));
    }
    Ref<UIHealthBar> self(this);
    healthBarToken = level->OnHealthBar += [self] {
        if (self)
            self->CountUpdate();
    };
    // Must be set before the first DamageUpdate, which scales the health share by it: 385 - 45 =
    // 340.
    width = maxWidth - minWidth;
    if (!sideController)
        return;
    damageToken = sideController->OnUnitDamage += [self] {
        if (self)
            self->DamageUpdate();
    };
    DamageUpdate();
}

void UIHealthBar::OnDestroy() {
    if (level)
        level->OnHealthBar -= healthBarToken;
    if (sideController)
        sideController->OnUnitDamage -= damageToken;
}

void UIHealthBar::CountUpdate() {
    if (unitsCount && sideController)
        unitsCount->SetText(std::to_string(sideController->Units().size()));
}

void UIHealthBar::DamageUpdate() {
    // Killing leaves the bar at its present width, so the next tween carries on from there without
    // a jump.
    if (barTween && barTween->IsActive()) {
        barTween->Kill();
        if (barBackTween)
            barBackTween->Kill();
    }
    // The shake is completed, not killed, so that it ends at its final position; the next shake
    // reads the anchored position as its start and would otherwise take over a shifted one.
    if (barShake && barShake->IsActive())
        barShake->Complete();
    CountUpdate();
    if (!healthBar || !sideController)
        return;

    // At half health the target is 45 + 0.5 * 340 = 215. Coming from 385, the duration is 0.5 *
    // 385 / 215, about 0.9 seconds. The check on target avoids a division by zero.
    const float target = float(minWidth) + sideController->PercentTotalHealth() * float(width);
    const float duration = target > 0 ? waitTime * healthBar->SizeDelta().x / target : 0;
    const Vector2 size(target, float(heigth));
    RectTransform* bar = healthBar.Get();
    barTween = TweenVector2(
                   bar, [bar] { return bar->SizeDelta(); },
                   [bar](const Vector2& v) { bar->SetSizeDelta(v); }, size, duration)
                   ->SetEase(Ease::OutQuad)
                   // Real time, as every interface motion: hits land in an explosion's slow motion.
                   ->SetIgnoreTimeScale();
    barShake = ShakeVector2(
        bar, [bar] { return bar->AnchoredPosition(); },
        [bar](const Vector2& v) { bar->SetAnchoredPosition(v); }, SHAKE_SECONDS, SHAKE_STRENGTH,
        SHAKE_VIBRATO, SHAKE_RANDOMNESS, true, true)
                   ->SetIgnoreTimeScale();
    // The delay equals the coloured bar's duration, so the pale bar starts to shrink as the other
    // one arrives.
    if (RectTransform* back = whiteBar.Get())
        barBackTween = TweenVector2(
                           back, [back] { return back->SizeDelta(); },
                           [back](const Vector2& v) { back->SetSizeDelta(v); }, size, duration)
                           ->SetDelay(duration)
                           ->SetEase(Ease::InQuad)
                           ->SetIgnoreTimeScale();
}

}  // namespace Bowsiege
