/*
 * Plays the whole life of one coin lettering from Start: it shifts the coin sideways, writes the
 * reward, then fades, moves and finally destroys its own object. The three timed steps share
 * lifeTime, so the object goes as its alpha reaches 0.
 */
#include "gameplay_ui/hud/UILetteringKilled.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "gameplay/level/Level.h"

namespace Bowsiege {

using namespace engine;

void UILetteringKilled::Start() {
    const Level* level = Level::Instance();
    if (coins) {
        Vector2 at = coins->AnchoredPosition();
        // The + 1 is there for an exclusive upper bound, giving shifts from -20 to 20.
        coins->SetAnchoredPosition(at +
                                   Vector2(float(Random::Range(-COIN_JITTER, COIN_JITTER + 1)), 0));
    }
    // Without a level the static default reward is shown.
    if (coinCount)
        coinCount->SetText("+" +
                           std::to_string(level ? level->MoneyForKill() : Level::moneyForKill));
    // Real time, as every interface motion: kills come in an explosion's slow motion, and the
    // lettering goes when it has faded.
    Ref<SceneObject> self(&Owner());
    // The object may be destroyed earlier by other means, hence the check before Destroy.
    DelayedCall(lifeTime, [self] {
        if (self)
            Destroy(*self);
    }, true)->SetTarget(&Owner());
    if (CanvasGroup* group = Owner().GetComponent<CanvasGroup>())
        TweenFloat(
            group, [group] { return group->Alpha(); },
            [group](const float& a) { group->SetAlpha(a); }, 0, lifeTime)
            ->SetIgnoreTimeScale();
    if (RectTransform* rect = RectTransform::Of(Owner()))
        TweenVector2(
            rect, [rect] { return rect->AnchoredPosition(); },
            [rect](const Vector2& v) { rect->SetAnchoredPosition(v); }, END_POSITION, lifeTime)
            ->SetIgnoreTimeScale();
}

}  // namespace Bowsiege
