/*
 * Keeps the bomb button in step with the stored bomb count and turns a press into an applied bomb.
 * Start subscribes to the player's turn, and each turn shows the button and rebuilds it. A press
 * either applies a held bomb or opens the video offer, whose claim applies one; both paths end in
 * ApplyBomb, which refreshes the button again.
 */
#include "gameplay_ui/hud/UIAbilities.h"

#include "framework/LevelService.h"
#include "framework/PlayerInfo.h"
#include "framework/ads/AdvertisementManager.h"

namespace Bowsiege {

using namespace engine;
using Vantrel::AbilitiesInfo;

bool UIAbilities::DefaultRewardedAvailable() {
    const Vantrel::AdvertisementManager* ads = Vantrel::AdvertisementManager::Instance();
    return ads && ads->RewardedAvailable();
}

void UIAbilities::Start() {
    level = Level::Instance();
    playerController = level ? level->GetPlayerController() : nullptr;
    bombAbility = playerController ? playerController->BombAbility() : nullptr;
    if (level) {
        Ref<UIAbilities> self(this);
        playerTurnToken = level->OnPlayerTurn += [self] {
            if (!self)
                return;
            if (self->uiBombAbility)
                self->uiBombAbility->ShowButton();
            self->UpdateAbilities();
        };
    }
    UpdateAbilities();
}

void UIAbilities::OnDestroy() {
    if (level)
        level->OnPlayerTurn -= playerTurnToken;
}

void UIAbilities::UpdateAbilities() {
    if (!uiBombAbility)
        return;
    const int count = AbilitiesInfo::Instance().BombCount();
    SceneObject& button = uiBombAbility->Owner();
    if (Vantrel::LevelService::Instance().CurrentSequenceInfo().id < 1) {
        button.SetActive(false);
        return;
    }
    button.SetActive(true);
    // The offer needs an empty stock, a popup to show it and a ready video. With 2 bombs adOffer
    // is false and a press spends one; with 0 and no video the button takes no presses.
    const bool adOffer = count == 0 && showBombPopup && rewardedAvailable && rewardedAvailable();
    Ref<UIAbilities> self(this);
    // The press keeps the adOffer value from this setup, so it does what the button's look
    // promised even if video readiness has changed since.
    uiBombAbility->Setup(count, count > 0, adOffer, [self, adOffer] {
        if (!self)
            return;
        if (!adOffer)
            return self->ApplyBomb(true);
        self->showBombPopup([self] {
            if (self)
                self->ApplyBomb(false);
        });
    });
}

void UIAbilities::ApplyBomb(bool spend) {
    if (bombAbility && playerController) {
        bombAbility->Apply(*playerController);
        playerController->ArrowChange();
    }
    // A bomb from the video never entered the stock, so nothing is taken off: a held bomb turns 2
    // into 1, a claimed one leaves 0 at 0.
    if (spend) {
        AbilitiesInfo& info = AbilitiesInfo::Instance();
        info.SetBombCount(info.BombCount() - 1);
    }
    OnAbilityUse.Raise();
    UpdateAbilities();
}

void UIAbilities::AddBomb() {
    AbilitiesInfo& info = AbilitiesInfo::Instance();
    info.SetBombCount(info.BombCount() + 1);
    if (UIAbilities* abilities = Instance())
        abilities->UpdateAbilities();
}

}  // namespace Bowsiege
