/*
 * Runs the choice after a won battle. Start shows one of two button groups, depending on whether a
 * rewarded video is available; Continue goes straight to the next level, while DoubleReward pays
 * first, and both ignore presses while adGuard is waiting.
 */
#include "gameplay_ui/UIWinScreen.h"

#include "framework/AnalyticsService.h"
#include "framework/PlayerInfo.h"
#include "framework/ads/AdvertisementManager.h"
#include "gameplay/level/Level.h"
#include "gameplay/level/LevelController.h"

namespace Bowsiege {

void UIWinScreen::Start() {
    if (winPanel)
        winPanel->StartPosition();
    const Vantrel::AdvertisementManager* ads = Vantrel::AdvertisementManager::Instance();
    const bool offer = ads && ads->RewardedAvailable();
    if (defaultGroup)
        defaultGroup->SetActive(!offer);
    if (doubleRewardGroup)
        doubleRewardGroup->SetActive(offer);
    if (winPanel)
        winPanel->WinAnim(*this, offer);
    const Level* level = Level::Instance();
    // The label counts both shares: for 120 coins earned it formats 240, of which the video pays
    // the second 120.
    if (doubleButtonCountLabel && level)
        doubleButtonCountLabel->SetText("+" + FormatNum(2.0f * level->TotalMoneyForRound(), "#"));
}

void UIWinScreen::Continue() {
    if (WaitForAd())
        return;
    NextLevel();
}

void UIWinScreen::DoubleReward() {
    if (WaitForAd())
        return;
    Vantrel::AnalyticsService::Instance().ReportEvent("give_x2_result");
    engine::Ref<UIWinScreen> self(this);
    adGuard.Request(PLACEMENT, [self](bool rewarded) {
        // The answer comes later, so the screen may be gone by then. Without a reward nothing is
        // paid and the screen stays.
        if (!rewarded || !self)
            return;
        // The battle's kill coins were credited one by one; this pays them once more.
        if (const Level* level = Level::Instance()) {
            Vantrel::PlayerInfo& info = Vantrel::PlayerInfo::Instance();
            info.SetMoney(info.Money() + level->TotalMoneyForRound());
        }
        self->NextLevel();
    });
}

void UIWinScreen::NextLevel() {
    if (LevelController* controller = LevelController::Instance())
        controller->NewLevelScene();
}

}  // namespace Bowsiege
