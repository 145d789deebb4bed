#pragma once

#include <string>

#include "engine/core/Event.h"

namespace Vantrel {

// Whether a consent dialog for personalised ads applies to the user, as the ad
// SDK reports it once it has started.
enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

// What the SDK hands to its initialised notification.
struct SdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

// The details a rewarded notification carries beside its ad unit: the network
// that served the ad, and for failures an error code and text.
struct AdDetails {
    std::string networkName;
    int errorCode = 0;
    std::string message;
};

// The ad mediation SDK as the game uses it: rewarded videos only. Notifications
// are delivered on the main thread, during a frame.
class IAdSdk {
public:
    using RewardedNotice = engine::Event<const std::string& /*adUnitId*/, const AdDetails&>;

    virtual ~IAdSdk() = default;

    // The key is a secret: an implementation never logs it.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the SDK; OnSdkInitialized follows later, never from inside this call.
    virtual void InitializeSdk() = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    engine::Event<const SdkConfiguration&> OnSdkInitialized;
    RewardedNotice OnRewardedAdLoaded;
    RewardedNotice OnRewardedAdLoadFailed;
    RewardedNotice OnRewardedAdDisplayed;
    RewardedNotice OnRewardedAdFailedToDisplay;
    RewardedNotice OnRewardedAdClicked;
    RewardedNotice OnRewardedAdHidden;
    RewardedNotice OnRewardedAdReceivedReward;
    RewardedNotice OnRewardedAdRevenuePaid;
};

// The process's ad SDK: the one installed, or else the current world's local
// ad network.
class AdNetwork {
public:
    // Returns the one installed before (nullptr for the default); nullptr restores the default.
    // An installed SDK must outlive the scene objects that use it.
    static IAdSdk* Install(IAdSdk* sdk);
    static IAdSdk& Current();
};

// The state named by the "adConsentDialog" setting ("unknown", "applies" or
// "doesNotApply"); Unknown for any other text.
ConsentDialogState ConsentDialogStateFromSetting(const std::string& text);

}  // namespace Vantrel
