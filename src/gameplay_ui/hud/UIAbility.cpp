/*
 * Drives one ability button through two separate states. Setup decides its content, colour and
 * press action, while the player's aiming and ShowButton decide whether its canvas group is
 * visible and takes input. Awake finds the group and subscribes to the start of aiming; fading
 * back in waits for a call to ShowButton.
 */
#include "gameplay_ui/hud/UIAbility.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/UiLook.h"
#include "gameplay/level/Level.h"

namespace Bowsiege {

using namespace engine;

namespace {

// Starts from the group's current alpha and runs in real time; the caller picks the easing on the
// returned tween.
TweenPtr Fade(CanvasGroup& group, float alpha, float seconds) {
    CanvasGroup* g = &group;
    return TweenFloat(
               g, [g] { return g->Alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha,
               seconds)
        ->SetIgnoreTimeScale();
}

}  // namespace

void UIAbility::Awake() {
    buttonAbility = Owner().GetComponent<CanvasGroup>();
    if (buttonAbility)
        buttonAbility->SetAlpha(1);
    const Level* level = Level::Instance();
    playerController = level ? level->GetPlayerController() : nullptr;
    if (playerController) {
        Ref<UIAbility> self(this);
        startAimToken = playerController->OnStartAim += [self] {
            if (self)
                self->PlayerController_OnStartAim();
        };
    }
}

void UIAbility::OnDestroy() {
    if (playerController)
        playerController->OnStartAim -= startAimToken;
}

void UIAbility::Setup(int count, bool interactable, bool adProposal, std::function<void()> action) {
    if (!button)
        return;
    // Setup runs again on each refresh, so the old action has to go first; otherwise one press
    // would run the actions of earlier setups too.
    button->onClick.RemoveAllListeners();
    if (txtAbilityCount)
        txtAbilityCount->SetText(std::to_string(count));
    if (defaultGroup)
        defaultGroup->SetActive(!adProposal);
    if (adProposalGroup)
        adProposalGroup->SetActive(adProposal);
    // An offer makes the button pressable even with a count of 0, and its orange wins over green
    // and grey.
    button->SetInteractable(interactable || adProposal);
    if (face)
        face->SetColor(adProposal     ? UiLook::Orange()
                       : interactable ? UiLook::Green()
                                      : UiLook::Grey());
    button->onClick.AddListener(std::move(action));
}

void UIAbility::ShowButton() {
    if (!buttonAbility)
        return;
    // Input comes back at once, before the fade has finished.
    SetTakesPresses(true);
    Fade(*buttonAbility, 1, fadeTime)->SetEase(Ease::OutQuad);
}

void UIAbility::PlayerController_OnStartAim() {
    if (!buttonAbility)
        return;
    // An invisible button that spends a bomb would be a trap, and it would lie over the drag.
    SetTakesPresses(false);
    Fade(*buttonAbility, 0, fadeTime)->SetEase(Ease::InQuad);
}

// Switches the canvas group, not the button's own flag that Setup controls. Callers check
// buttonAbility first, as it is used here unchecked.
void UIAbility::SetTakesPresses(bool takes) {
    buttonAbility->SetInteractable(takes);
    buttonAbility->SetBlocksRaycasts(takes);
}

}  // namespace Bowsiege
