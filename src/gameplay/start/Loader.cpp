/*
 * Takes the game from the start-up scene to the battle scene by way of the consent step. Start
 * loads at once if there is no ad service or GDPRContest() is already true; otherwise it waits for
 * OnGDPRLoaded with a timeout running beside it. If a popup is requested or the time runs out, the
 * load waits for OnSetGDPRContest. A token of 0 stands for no subscription.
 */
#include "gameplay/start/Loader.h"

#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "framework/ads/AdvertisementManager.h"

namespace Vantrel {

Loader::Loader() : rewardedAdUnitId(engine::Settings::Current().RewardedAdUnitId()) {}

void Loader::Start() {
    manager = engine::Ref<AdvertisementManager>(AdvertisementManager::Instance());
    if (!manager) {
        // Without an ad service nothing could ever answer; the game still starts.
        LoadGame();
        return;
    }
    if (AdvertisementManager::GDPRContest()) {
        manager->Setup(rewardedAdUnitId);
        LoadGame();
        return;
    }
    gdprLoadedToken = manager->OnGDPRLoaded.Subscribe(
        [this](bool requested) { Manager_OnGDPRLoaded(requested); });
    manager->Setup(rewardedAdUnitId);
    loadCoroutine = StartRoutine(LoadCoroutine(GDPR_WAIT_SECONDS));
}

void Loader::Manager_OnGDPRLoaded(bool requested) {
    if (manager)
        manager->OnGDPRLoaded.Unsubscribe(gdprLoadedToken);
    gdprLoadedToken = 0;
    // Stops the timeout, which would otherwise still raise OnForceGDPR after the service has
    // answered.
    StopRoutine(loadCoroutine);
    if (!requested) {
        OnSetGDPRContest(false);
        return;
    }
    ListenForConsentAnswer();
}

engine::Routine Loader::LoadCoroutine(float time) {
    co_await engine::WaitSeconds(time);
    if (manager)
        manager->OnGDPRLoaded.Unsubscribe(gdprLoadedToken);
    gdprLoadedToken = 0;
    // Listening starts before the popup is forced, so an answer given while OnForceGDPR is being
    // raised is still heard.
    ListenForConsentAnswer();
    OnForceGDPR.Raise();
}

void Loader::ListenForConsentAnswer() {
    // The token test keeps a repeated call from subscribing twice and losing the first token.
    if (manager && !consentToken)
        consentToken = manager->OnSetGDPRContest.Subscribe(
            [this](bool gdprContest) { OnSetGDPRContest(gdprContest); });
}

void Loader::OnSetGDPRContest(bool) {
    if (manager)
        manager->OnSetGDPRContest.Unsubscribe(consentToken);
    consentToken = 0;
    LoadGame();
}

void Loader::LoadGame() {
    // One load however the answers arrive.
    if (gameLoading)
        return;
    gameLoading = true;
    GetWorld().LoadScene(GAME_SCENE_INDEX);
}

void Loader::StopListening() {
    if (!manager)
        return;
    manager->OnGDPRLoaded.Unsubscribe(gdprLoadedToken);
    manager->OnSetGDPRContest.Unsubscribe(consentToken);
    gdprLoadedToken = consentToken = 0;
}

void Loader::OnDestroy() {
    // The ad service outlives this scene; it must not call into a loader that is gone.
    StopListening();
}

}  // namespace Vantrel
