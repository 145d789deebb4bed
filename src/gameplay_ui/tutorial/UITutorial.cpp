/*
 * Picks a tutorial stage from the level's index and lets the game's events drive it. On the aim
 * level, every player turn shows the aiming hint and the start of a drag hides it. On the ability
 * level, the first player turn runs AbilityStep, which takes aiming away until a bomb is used and
 * then shows the way to the castle. WatchAbilityUse has to be connected after Awake, which sets
 * the stage, or the step never learns of the use.
 */
#include "gameplay_ui/tutorial/UITutorial.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/LevelService.h"
#include "framework/PlayerInfo.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelController.h"
#include "gameplay/side/PlayerController.h"

namespace Bowsiege {

using namespace engine;

namespace {

constexpr float HINT_POP_SECONDS = 0.5f;
constexpr float HINT_POP_AMPLITUDE = 1.2f;
constexpr float HINT_POP_PERIOD = 0.3f;
constexpr float HINT_HIDE_SECONDS = 0.3f;
// The bomb hint pulses between 0.9 and 1.1 of its size, once every 2 seconds.
constexpr float PULSE = 0.1f;
constexpr float PI = 3.14159265f;

// The running battle's controller decides which level this is; the shared service answers only
// when there is no controller.
int CurrentLevelIndex() {
    if (LevelController* controller = LevelController::Instance())
        return controller->Service().CurrentSequenceInfo().id;
    return Vantrel::LevelService::Instance().CurrentSequenceInfo().id;
}

}  // namespace

void UITutorial::Awake() {
    level = Ref<Level>(Level::Instance());
    if (level)
        playerController = Ref<PlayerController>(level->GetPlayerController());
    const int index = CurrentLevelIndex();
    if (index == ABILITY_LEVEL) {
        stage = TutorialStage::Ability;
        Vantrel::AbilitiesInfo& abilities = Vantrel::AbilitiesInfo::Instance();
        // The step ends only when the ability is used, so a player with no bombs is given one. An
        // existing stock is left as it is.
        if (abilities.BombCount() == 0)
            abilities.SetBombCount(1);
    } else if (index == AIM_LEVEL) {
        stage = TutorialStage::Aim;
    } else {
        stage = TutorialStage::Off;
    }
    // Comes before the early return, so that both hints are hidden on levels without a tutorial
    // too.
    AimTutorialSetActive(false);
    if (abilityTutorial)
        abilityTutorial->Owner().SetActive(false);
    if (stage == TutorialStage::Off)
        return;
    // The level and its sides go with this scene too, in no set order.
    Ref<UITutorial> self(this);
    if (level)
        playerTurnToken = level->OnPlayerTurn += [self] {
            if (self)
                self->Level_OnPlayerTurn();
        };
    if (playerController)
        startAimToken = playerController->OnStartAim += [self] {
            if (self)
                self->PlayerController_OnStartAim();
        };
}

void UITutorial::OnDestroy() {
    if (level)
        level->OnPlayerTurn -= playerTurnToken;
    if (playerController)
        playerController->OnStartAim -= startAimToken;
}

void UITutorial::WatchAbilityUse(Event<>& onAbilityUse) {
    if (stage != TutorialStage::Ability)
        return;
    Ref<UITutorial> self(this);
    // No token is kept for this subscription, so the Ref check is what protects a call after the
    // tutorial is gone.
    onAbilityUse += [self] {
        if (self)
            self->abilityUsed = true;
    };
}

void UITutorial::AimTutorialSetActive(bool active) {
    if (aimTutorial)
        aimTutorial->SetActive(active);
}

void UITutorial::Level_OnPlayerTurn() {
    if (stage == TutorialStage::Aim) {
        AimTutorialSetActive(true);
    } else if (stage == TutorialStage::Ability) {
        if (!abilityTutorialPassed) {
            StartRoutine(AbilityStep());
        } else {
            // The turn after the bomb was used: the remaining help is taken away and the player
            // aims alone.
            AimTutorialSetActive(false);
            if (playerController)
                playerController->HideCorrectTrajectory();
        }
    }
}

void UITutorial::PlayerController_OnStartAim() {
    AimTutorialSetActive(false);
}

Routine UITutorial::AbilityStep() {
    // With the touch panel off the player cannot aim past the hint. FinishAbilityStep switches it
    // back on.
    if (touchPanel)
        touchPanel->SetActive(false);
    if (abilityTutorial) {
        Transform& hint = abilityTutorial->GetTransform();
        abilityTutorial->Owner().SetActive(true);
        hint.SetLocalScale(Vector3(0));
        TweenScale(hint, 1.0f, HINT_POP_SECONDS)
            ->SetEase(Ease::OutElastic, HINT_POP_AMPLITUDE, HINT_POP_PERIOD)
            ->SetIgnoreTimeScale();
    }
    // The pulse writes the same scale as the pop-in, so it waits until that has played. A bomb
    // used meanwhile skips the loop.
    co_await WaitSeconds(HINT_POP_SECONDS);
    while (!abilityUsed) {
        co_await EndOfFrame();
        // At game time 0.5 s the sine is 1 and the scale 1.1; at 1.5 s it is -1 and the scale 0.9.
        if (abilityTutorial)
            abilityTutorial->GetTransform().SetLocalScale(
                Vector3(1 + PULSE * std::sin(PI * float(Time::GameTime()))));
    }
    FinishAbilityStep();
}

void UITutorial::FinishAbilityStep() {
    AimTutorialSetActive(true);
    // The trajectory needs the opponent's castle as its target; without one the aiming hint is
    // shown alone.
    if (playerController && level && level->GetAIController())
        playerController->ShowCorrectTrajectoryToPoint(level->GetAIController()->CastlePoint());
    if (abilityTutorial)
        TweenScale(abilityTutorial->GetTransform(), 0.0f, HINT_HIDE_SECONDS)
            ->SetEase(Ease::InQuad)
            ->SetIgnoreTimeScale();
    if (touchPanel)
        touchPanel->SetActive(true);
    // Sends the next player turn down the other branch of Level_OnPlayerTurn, so the step is not
    // started again.
    abilityTutorialPassed = true;
}

}  // namespace Bowsiege
