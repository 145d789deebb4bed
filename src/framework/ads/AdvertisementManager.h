#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/Singleton.h"
#include "framework/StoredKeys.h"
#include "framework/ads/AdSdk.h"

namespace Vantrel {

// The one gateway between the game and the ad SDK: keeps one rewarded video
// loaded, shows it on request and answers each request exactly once, and owns
// the user's consent to personalised ads. Lives on a root object of the
// start-up scene and survives every scene load after Setup.
class AdvertisementManager final
    : public engine::Cloneable<AdvertisementManager, SingletonMono<AdvertisementManager>> {
public:
    // How a shown video ended.
    enum class AdResult : int32_t { Watched = 0, Clicked = 1, Canceled = 2 };

    // 1 once consent was given, 0 or absent otherwise.
    static constexpr const char* CONSENT_PREF = StoredKeys::GDPR_CONSENT;
    // Given to the SDK for every user.
    static constexpr const char* USER_ID = "USER_ID";
    // A failed load is retried after 2^min(MAX_BACKOFF_EXPONENT, failures) seconds.
    static constexpr int MAX_BACKOFF_EXPONENT = 6;

    AdvertisementManager();

    engine::Event<> OnGDPRRequested;
    // Once the SDK has started; true when the consent popup was requested then.
    engine::Event<bool> OnGDPRLoaded;
    // A consent answer was stored; the argument is the answer.
    engine::Event<bool> OnSetGDPRContest;

    // Consecutive failed loads since the last successful one.
    int32_t retryAttempt = 0;
    // The requester's callback of the last ShowRewardedVideo call.
    std::function<void(bool)> onRewardedClosed;
    std::string cachedPlacement;
    std::string rewardedId;
    AdResult adResult = AdResult::Canceled;
    bool rewardReceived = false;
    // Handed to the SDK at Setup; from the settings. Never logged.
    std::string sdkKey;

    // Starts the SDK for this rewarded ad unit; once per run.
    void Setup(const std::string& rewardedId);
    bool RewardedAvailable() const;
    // Shows a video and answers `callback` once: true when the reward was
    // earned, when the video closes; false at once when none is ready, or when
    // the SDK fails to display it. The placement goes only into analytics.
    void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> callback);

    // The stored consent is exactly 1.
    static bool GDPRContest();
    void SetGDPRConsent(bool consent);
    void RequestGDPRPopup();
    // RequestGDPRPopup on the current instance, if there is one.
    static void ShowGDPR();

    // "watched", "clicked" or "canceled".
    static const char* ResultWord(AdResult result);

protected:
    void OnDestroy() override;

private:
    IAdSdk& Sdk();
    void OnSdkInitialized(const SdkConfiguration& configuration);
    void InitializeRewardedAds();
    void LoadRewardedAd();
    engine::Routine LoadRewardedAdAfter(double seconds);
    void ReportAnalytics(const std::string& eventType, const std::string& adType,
                         const std::string& placement, const std::string& result);
    void AnswerRequester(bool rewarded);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdDetails& details);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdDetails& details);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdDetails& details);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdDetails& details);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdDetails& details);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdDetails& details);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdDetails& details);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdDetails& details);

    void Unsubscribe();

    // The SDK and this instance's subscriptions to it; a copy of the component starts unlinked.
    struct SdkLink {
        IAdSdk* sdk = nullptr;
        engine::EventToken initialized = 0;
        std::vector<std::pair<IAdSdk::RewardedNotice IAdSdk::*, engine::EventToken>> rewarded;
        SdkLink() = default;
        SdkLink(const SdkLink&) {}
        SdkLink& operator=(const SdkLink&) { return *this; }
    };
    SdkLink link_;
};

}  // namespace Vantrel
