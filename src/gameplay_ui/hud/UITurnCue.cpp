/*
 * Shows one of two cue objects in step with the level's turn events. Start switches both off,
 * subscribes, and then reads which controller is enabled to catch up with a turn already running.
 * A start grows the side's cue from zero; an end shrinks it and then deactivates it. Without a
 * level the cues simply stay off.
 */
#include "gameplay_ui/hud/UITurnCue.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "gameplay/side/AIController.h"
#include "gameplay/side/PlayerController.h"

namespace Bowsiege {

using namespace engine;

void UITurnCue::Start() {
    for (SceneObject* cue : {playerCue.Get(), enemyCue.Get()})
        if (cue)
            cue->SetActive(false);
    level = Level::Instance();
    if (!level)
        return;
    Ref<UITurnCue> self(this);
    startedToken = level->OnTurnStarted += [self](TurnSide side) {
        if (self)
            self->Level_OnTurnStarted(side);
    };
    endToken = level->OnTurnEnd += [self](TurnSide side) {
        if (self)
            self->Level_OnTurnEnd(side);
    };
    // Made during a turn (the game screen of a reloaded interface): that turn shows at once.
    if (const PlayerController* player = level->GetPlayerController();
        player && player->IsActiveAndEnabled())
        Level_OnTurnStarted(TurnSide::Player);
    else if (const AIController* enemy = level->GetAIController();
             enemy && enemy->IsActiveAndEnabled())
        Level_OnTurnStarted(TurnSide::Enemy);
}

void UITurnCue::OnDestroy() {
    if (!level)
        return;
    level->OnTurnStarted -= startedToken;
    level->OnTurnEnd -= endToken;
}

SceneObject* UITurnCue::CueOf(TurnSide side) const {
    return side == TurnSide::Player ? playerCue.Get() : enemyCue.Get();
}

void UITurnCue::Level_OnTurnStarted(TurnSide side) {
    SceneObject* cue = CueOf(side);
    if (!cue)
        return;
    Transform& t = cue->GetTransform();
    // A hide may still be running on this cue, and its completion would switch the object off in
    // the middle of the new turn.
    KillTweensOf(t);
    cue->SetActive(true);
    t.SetLocalScale(Vector3(0));
    // Real time, as every interface motion: the turn may start while an explosion slows the world.
    TweenScale(t, 1.0f, SHOW_SECONDS)->SetEase(Ease::OutBack)->SetIgnoreTimeScale();
}

void UITurnCue::Level_OnTurnEnd(TurnSide side) {
    SceneObject* cue = CueOf(side);
    // An inactive cue has nothing to shrink, so the end of a turn that never showed one is
    // ignored.
    if (!cue || !cue->ActiveSelf())
        return;
    Transform& t = cue->GetTransform();
    KillTweensOf(t);
    // The object has to stay active until the shrink is over. It may be destroyed in those 0.2
    // seconds, hence the Ref tested in the callback.
    Ref<SceneObject> shown(cue);
    TweenScale(t, 0.0f, HIDE_SECONDS)
        ->SetEase(Ease::InBack)
        ->SetIgnoreTimeScale()
        ->OnComplete([shown] {
            if (shown)
                shown->SetActive(false);
        });
}

}  // namespace Bowsiege
