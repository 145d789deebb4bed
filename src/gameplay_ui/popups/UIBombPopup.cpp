/*
 * Carries the offer from the press on the watch button to the reward. WatchAd sends one request at
 * a time, guarded by waitForAd, and OnVideoAnswer either claims and closes or just frees the
 * button again after a pause. Turns are blocked from Show until Remove.
 */
#include "gameplay_ui/popups/UIBombPopup.h"

#include "engine/tween/Tween.h"
#include "framework/AnalyticsService.h"
#include "framework/ads/AdvertisementManager.h"
#include "gameplay/level/Level.h"

namespace Bowsiege {

using Vantrel::AdvertisementManager;
using Vantrel::AnalyticsService;

void UIBombPopup::Awake() {
    level = engine::Ref<Level>(Level::Instance());
}

void UIBombPopup::Show(std::function<void()> close, std::function<void()> claim) {
    if (level)
        level->SetBlockTurns(true);
    onClose = std::move(close);
    onClaim = std::move(claim);
    GrowIn(scaleTime);
}

void UIBombPopup::Remove() {
    // Turns are free again as soon as the shrinking starts, while onClose waits for its end.
    if (level)
        level->SetBlockTurns(false);
    ShrinkAway(scaleTime, engine::TweenSystem::Current().DefaultEase(), [this] {
        if (onClose)
            onClose();
    });
}

// Has to run before Remove on the same press: once Remove has started the closing, nothing is
// reported.
void UIBombPopup::ButtonClose() {
    if (!Closing())
        AnalyticsService::Instance().ReportEvent("close_bomb_ads_popup");
}

void UIBombPopup::WatchAd() {
    if (waitForAd || Closing())
        return;
    waitForAd = true;
    // Counted before the video, whether or not it pays out.
    int presses = 0;
    // The first press sends only the general event below, the second adds the "2times" event, and
    // later ones add "3_and_more".
    if (level)
        presses = ++level->CountAdBombs;
    AnalyticsService& analytics = AnalyticsService::Instance();
    if (presses == 2)
        analytics.ReportEvent("2times_watched_ads_for_bombs");
    else if (presses > 2)
        analytics.ReportEvent("3_and_more_ads_for_bombs");
    analytics.ReportEvent("give_bombs_for_ads");

    engine::Ref<UIBombPopup> self(this);
    auto answer = [self](bool rewarded) {
        // The answer may come after the popup is gone with its scene.
        if (self)
            self->OnVideoAnswer(rewarded);
    };
    // Without an ad manager the request counts as unrewarded at once, so the button still comes
    // back.
    if (AdvertisementManager* ads = AdvertisementManager::Instance())
        ads->ShowRewardedVideo(PLACEMENT, answer);
    else
        answer(false);
}

void UIBombPopup::OnVideoAnswer(bool rewarded) {
    if (rewarded) {
        // The claim comes before Remove, so the opener has handled the reward by the time onClose
        // runs.
        if (onClaim)
            onClaim();
        Remove();
    }
    StartRoutine(ReleaseWatchButton());
}

engine::Routine UIBombPopup::ReleaseWatchButton() {
    co_await engine::WaitSeconds(AD_RELEASE_SECONDS);
    waitForAd = false;
}

}  // namespace Bowsiege
