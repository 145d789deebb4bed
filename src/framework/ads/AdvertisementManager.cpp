/*
 * Runs rewarded videos through the ad SDK, from start-up and consent to telling the requester
 * whether a reward was earned. Setup starts the SDK, whose initialised notice subscribes the
 * rewarded handlers and loads the first ad. ShowRewardedVideo records the callback, placement and
 * a starting result; later notices update that state until the hidden or failed-to-display one
 * answers the requester and loads the next ad. There is a single set of these fields, so a new
 * request replaces the one before.
 */
#include "framework/ads/AdvertisementManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "framework/AnalyticsService.h"
#include "framework/DebugLog.h"

namespace Vantrel {

namespace {
constexpr const char* AD_TYPE = "rewarded";
constexpr const char* LOG_CATEGORY = "Ads";
}  // namespace

AdvertisementManager::AdvertisementManager() : sdkKey(engine::Settings::Current().AdSdkKey()) {}

// The SDK is looked up once and kept, so that Unsubscribe later reaches the same object that was
// subscribed to, even if AdNetwork::Install has changed the current one since.
IAdSdk& AdvertisementManager::Sdk() {
    if (!link_.sdk)
        link_.sdk = &AdNetwork::Current();
    return *link_.sdk;
}

void AdvertisementManager::Setup(const std::string& rewardedId) {
    GetWorld().DontDestroyOnLoad(Owner());
    IAdSdk& sdk = Sdk();
    // A token of 0 means not subscribed. Without this test a second Setup would have each
    // initialised notice handled twice.
    if (!link_.initialized)
        link_.initialized = sdk.OnSdkInitialized.Subscribe(
            [this](const SdkConfiguration& configuration) { OnSdkInitialized(configuration); });
    sdk.SetSdkKey(sdkKey);
    sdk.SetUserId(USER_ID);
    sdk.InitializeSdk();
    // Setting the id after InitializeSdk works because the initialised notice, whose handler loads
    // an ad with this id, never arrives from inside that call.
    this->rewardedId = rewardedId;
}

void AdvertisementManager::OnSdkInitialized(const SdkConfiguration& configuration) {
    InitializeRewardedAds();
    bool requested = false;
    // Unknown is treated like Applies. A refusal is stored as 0, the same as no answer, so the
    // popup is requested again at the next initialisation; only a stored 1 or DoesNotApply
    // prevents it.
    if (configuration.consentDialogState != ConsentDialogState::DoesNotApply &&
        engine::Preferences::GetInt(CONSENT_PREF, 0) == 0) {
        OnGDPRRequested.Raise();
        requested = true;
    }
    OnGDPRLoaded.Raise(requested);
}

void AdvertisementManager::InitializeRewardedAds() {
    // Subscribes once even if the initialised notice repeats. Each token is kept beside the member
    // pointer of its notice, which lets Unsubscribe undo them all in one loop.
    if (link_.rewarded.empty()) {
        using Handler = void (AdvertisementManager::*)(const std::string&, const AdDetails&);
        const std::pair<IAdSdk::RewardedNotice IAdSdk::*, Handler> handlers[] = {
            {&IAdSdk::OnRewardedAdLoaded, &AdvertisementManager::OnRewardedAdLoadedEvent},
            {&IAdSdk::OnRewardedAdLoadFailed, &AdvertisementManager::OnRewardedAdLoadFailedEvent},
            {&IAdSdk::OnRewardedAdDisplayed, &AdvertisementManager::OnRewardedAdDisplayedEvent},
            {&IAdSdk::OnRewardedAdFailedToDisplay,
             &AdvertisementManager::OnRewardedAdFailedToDisplayEvent},
            {&IAdSdk::OnRewardedAdClicked, &AdvertisementManager::OnRewardedAdClickedEvent},
            {&IAdSdk::OnRewardedAdHidden, &AdvertisementManager::OnRewardedAdHiddenEvent},
            {&IAdSdk::OnRewardedAdReceivedReward,
             &AdvertisementManager::OnRewardedAdReceivedRewardEvent},
            {&IAdSdk::OnRewardedAdRevenuePaid, &AdvertisementManager::OnRewardedAdRevenuePaidEvent},
        };
        for (auto [notice, handler] : handlers)
            link_.rewarded.emplace_back(
                notice,
                (Sdk().*notice)
                    .Subscribe([this, handler](const std::string& unit, const AdDetails& details) {
                        (this->*handler)(unit, details);
                    }));
    }
    LoadRewardedAd();
}

void AdvertisementManager::LoadRewardedAd() {
    Sdk().LoadRewardedAd(rewardedId);
}

engine::Routine AdvertisementManager::LoadRewardedAdAfter(double seconds) {
    co_await engine::WaitSeconds(seconds);
    LoadRewardedAd();
}

// Reads the link directly instead of calling Sdk(), so before the SDK is first used the answer is
// simply false.
bool AdvertisementManager::RewardedAvailable() const {
    return link_.sdk && link_.sdk->IsRewardedAdReady(rewardedId);
}

void AdvertisementManager::ShowRewardedVideo(const std::string& placement,
                                             std::function<void(bool)> callback) {
    // These are set before the availability test because both outcomes use them: the refusal below
    // calls the callback at once, and the SDK notices read them later.
    adResult = AdResult::Canceled;
    cachedPlacement = placement;
    onRewardedClosed = std::move(callback);
    if (RewardedAvailable()) {
        rewardReceived = false;
        ReportAnalytics("video_ads_available", AD_TYPE, placement, "success");
        ReportAnalytics("video_ads_started", AD_TYPE, cachedPlacement, "start");
        link_.sdk->ShowRewardedAd(rewardedId);
        return;
    }
    ReportAnalytics("video_ads_available", AD_TYPE, placement, "not_available");
    AnswerRequester(false);
}

void AdvertisementManager::AnswerRequester(bool rewarded) {
    // A copy: the requester may ask for the next video from its callback, which replaces it.
    if (std::function<void(bool)> callback = onRewardedClosed)
        callback(rewarded);
}

bool AdvertisementManager::GDPRContest() {
    return engine::Preferences::GetInt(CONSENT_PREF, 0) == 1;
}

// Granting again does nothing, while a refusal goes through each time. The preference is written
// before the event is raised, so listeners that call GDPRContest see the new answer.
void AdvertisementManager::SetGDPRConsent(bool consent) {
    if (consent && GDPRContest())
        return;
    Sdk().SetHasUserConsent(consent);
    engine::Preferences::SetInt(CONSENT_PREF, consent ? 1 : 0);
    OnSetGDPRContest.Raise(consent);
}

void AdvertisementManager::RequestGDPRPopup() {
    OnGDPRRequested.Raise();
}

void AdvertisementManager::ShowGDPR() {
    if (AdvertisementManager* manager = Instance())
        manager->RequestGDPRPopup();
}

const char* AdvertisementManager::ResultWord(AdResult result) {
    switch (result) {
        case AdResult::Watched:
            return "watched";
        case AdResult::Clicked:
            return "clicked";
        case AdResult::Canceled:
            return "canceled";
    }
    // Reached only by a value outside the enumerators.
    return "canceled";
}

void AdvertisementManager::ReportAnalytics(const std::string& eventType, const std::string& adType,
                                           const std::string& placement,
                                           const std::string& result) {
    bool connected =
        engine::Reachability::Current().Current() != engine::NetworkReachability::NotReachable;
    AnalyticsParameters parameters;
    parameters.Set("ad_type", adType);
    parameters.Set("placement", placement);
    parameters.Set("result", result);
    parameters.Set("connection", int32_t(connected ? 1 : 0));
    AnalyticsService::Instance().ReportEvent(eventType, parameters);
}

void AdvertisementManager::OnRewardedAdLoadedEvent(const std::string&, const AdDetails&) {
    retryAttempt = 0;
}

void AdvertisementManager::OnRewardedAdLoadFailedEvent(const std::string&, const AdDetails&) {
    ++retryAttempt;
    // The wait doubles with each failure in a row: after a load has reset the count, the first
    // failures wait 2, 4, then 8 seconds, as far as MAX_BACKOFF_EXPONENT allows. The cap also
    // keeps the shift within range however long loading fails.
    StartRoutine(LoadRewardedAdAfter(double(1 << std::min(MAX_BACKOFF_EXPONENT, retryAttempt))));
}

void AdvertisementManager::OnRewardedAdDisplayedEvent(const std::string&, const AdDetails&) {}

void AdvertisementManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdDetails&) {
    LoadRewardedAd();
    AnswerRequester(false);
}

void AdvertisementManager::OnRewardedAdClickedEvent(const std::string&, const AdDetails&) {
    Debug::Log::LogDebug("Rewarded video clicked", LOG_CATEGORY, Debug::LogLevel::Verbose);
    adResult = AdResult::Clicked;
}

void AdvertisementManager::OnRewardedAdHiddenEvent(const std::string&, const AdDetails&) {
    // Reported before the requester is answered, because its callback may ask for another video
    // and so overwrite cachedPlacement and adResult.
    ReportAnalytics("video_ads_watch", AD_TYPE, cachedPlacement, ResultWord(adResult));
    AnswerRequester(rewardReceived);
    LoadRewardedAd();
}

void AdvertisementManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdDetails&) {
    // A click outranks a completed watch in the analytics, whichever comes first. With a click and
    // then a reward, the result stays "clicked" while rewardReceived still becomes true, so the
    // requester gets its reward.
    if (adResult != AdResult::Clicked)
        adResult = AdResult::Watched;
    rewardReceived = true;
}

void AdvertisementManager::OnRewardedAdRevenuePaidEvent(const std::string&, const AdDetails&) {}

void AdvertisementManager::OnDestroy() {
    Unsubscribe();
}

// The handlers capture this, and an installed SDK outlives the component, so a subscription left
// behind would call into a destroyed manager. With no SDK looked up, nothing was subscribed.
void AdvertisementManager::Unsubscribe() {
    if (!link_.sdk)
        return;
    link_.sdk->OnSdkInitialized.Unsubscribe(link_.initialized);
    for (auto [notice, token] : link_.rewarded) (link_.sdk->*notice).Unsubscribe(token);
    link_.rewarded.clear();
    link_.initialized = 0;
}

}  // namespace Vantrel
