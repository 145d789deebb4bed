/*
 * Plays the part of an ad SDK inside the game, turning start, load and show requests into timed
 * event notices. Delayed work sits in one timer list on a clock that moves only in Advance, which
 * AfterRoutines feeds. Video notices are queued there too, so their handlers run from RunDueTimers
 * and not inside the call that caused them. InitializeSdk needs a key first, and a show needs a
 * unit that a finished load has put in ready_. The video's callbacks lead back here for reward,
 * click and close.
 */
#include "framework/ads/LocalAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "framework/ads/RewardedVideoOverlay.h"

namespace Vantrel {

LocalAdNetwork::LocalAdNetwork(engine::World& world) : world_(world) {
    config.consentDialogState =
        ConsentDialogStateFromSetting(engine::Settings::Current().AdConsentDialog());
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::SetSdkKey(const std::string& key) {
    // Only whether there is one matters here; the key itself is never kept or shown.
    hasKey_ = !key.empty();
}

void LocalAdNetwork::SetUserId(const std::string& userId) {
    userId_ = userId;
}

void LocalAdNetwork::InitializeSdk() {
    if (initializing_ || initialized_)
        return;
    // Neither flag is set on this path, so a later call can still start the network once a key is
    // there.
    if (!hasKey_) {
        engine::Log::Error(
            "Local ad network: no SDK key was given, so it does not start; set adSdkKey in "
            "content/settings.json or BOWSIEGE_AD_SDK_KEY");
        return;
    }
    initializing_ = true;
    After(config.initSeconds, [this] {
        initializing_ = false;
        initialized_ = true;
        SdkConfiguration configuration{config.consentDialogState};
        engine::Log::Info("Local ad network: started for user " + userId_);
        OnSdkInitialized.Raise(configuration);
    });
}

void LocalAdNetwork::SetHasUserConsent(bool consent) {
    hasUserConsent_ = consent;
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return ready_.count(adUnitId) > 0;
}

void LocalAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    ++loadRequests_;
    // The outcome is drawn at the request, not when the load ends, so scripted results follow the
    // order of requests.
    bool fills = NextLoadFills();
    After(config.loadSeconds, [this, adUnitId, fills] {
        if (!fills) {
            OnRewardedAdLoadFailed.Raise(adUnitId, Details(204, "No fill"));
            return;
        }
        ready_.insert(adUnitId);
        OnRewardedAdLoaded.Raise(adUnitId, Details());
    });
}

bool LocalAdNetwork::NextLoadFills() {
    if (!loadScript.empty()) {
        bool fills = loadScript.front();
        loadScript.pop_front();
        return fills;
    }
    // Seeding waits for the first unscripted draw, so config.seed can still be set after
    // construction. A fill rate of 0.25 then fills about one load in four.
    if (!fillSeeded_) {
        fill_.seed(config.seed);
        fillSeeded_ = true;
    }
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(fill_) < config.fillRate;
}

void LocalAdNetwork::ShowRewardedAd(const std::string& adUnitId) {
    ++showRequests_;
    // Each call uses up one scripted play, even when it is refused below, so the third entry
    // belongs to the third call.
    VideoPlay play = defaultPlay;
    if (!videoScript.empty()) {
        play = videoScript.front();
        videoScript.pop_front();
    }
    if (video_) {
        Notify(&IAdSdk::OnRewardedAdFailedToDisplay, adUnitId,
               Details(-23, "A video is already on screen"));
        return;
    }
    // The erase both tests and spends the load: one loaded video gives one attempt, even if the
    // play then fails it. The on-screen check comes first, so a refusal there keeps the load.
    if (!ready_.erase(adUnitId)) {
        Notify(&IAdSdk::OnRewardedAdFailedToDisplay, adUnitId, Details(-24, "No video is loaded"));
        return;
    }
    if (play.failToDisplay) {
        Notify(&IAdSdk::OnRewardedAdFailedToDisplay, adUnitId,
               Details(-1, "The video could not be displayed"));
        return;
    }
    StartVideo(adUnitId, play);
}

void LocalAdNetwork::StartVideo(const std::string& adUnitId, const VideoPlay& play) {
    videoUnit_ = adUnitId;
    play_ = play;
    videoTime_ = 0;
    clickDone_ = false;
    rewardHeld_ = false;
    video_ = std::make_unique<LocalRewardedVideo>(
        config.videoSeconds,
        LocalRewardedVideo::Callbacks{
            [this] {
                if (play_.rewardAfterClose)
                    rewardHeld_ = true;
                else
                    Notify(&IAdSdk::OnRewardedAdReceivedReward, videoUnit_, Details());
            },
            [this] { Notify(&IAdSdk::OnRewardedAdClicked, videoUnit_, Details()); },
            [this] { CloseVideo(); }});
    Notify(&IAdSdk::OnRewardedAdDisplayed, adUnitId, Details());
    Notify(&IAdSdk::OnRewardedAdRevenuePaid, adUnitId, Details());
    overlay_ = engine::Ref<engine::SceneObject>(&RewardedVideoOverlay::Create(world_, *this));
}

void LocalAdNetwork::CloseVideo() {
    std::string unit = videoUnit_;
    // The hidden notice is queued before a held reward. Equal due times run in queueing order, so
    // the reward arrives second.
    Notify(&IAdSdk::OnRewardedAdHidden, unit, Details());
    if (rewardHeld_)
        Notify(&IAdSdk::OnRewardedAdReceivedReward, unit, Details());
    rewardHeld_ = false;
    if (overlay_)
        world_.Destroy(*overlay_);
    overlay_ = nullptr;
    // The video object is inside its own callback here; it goes once the call returns.
    After(0, [this] { video_.reset(); });
}

void LocalAdNetwork::Notify(RewardedNotice IAdSdk::*notice, const std::string& adUnitId,
                            AdDetails details) {
    After(0, [this, notice, adUnitId, details = std::move(details)] {
        (this->*notice).Raise(adUnitId, details);
    });
}

AdDetails LocalAdNetwork::Details(int errorCode, std::string message) const {
    return AdDetails{NETWORK_NAME, errorCode, std::move(message)};
}

void LocalAdNetwork::After(double seconds, std::function<void()> run) {
    timers_.push_back(Timer{now_ + std::max(0.0, seconds), timerOrder_++, std::move(run)});
}

void LocalAdNetwork::RunDueTimers() {
    // One at a time: a notice's handler may start new timers, due now or later.
    for (;;) {
        // Picks the earliest due timer, and the lowest order among equals. At now_ = 1, entries
        // due at 1 (order 4), 0.5 (order 5) and 1 (order 3) run as 5, 3, 4.
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->due <= now_ && (due == timers_.end() || it->due < due->due ||
                                    (it->due == due->due && it->order < due->order)))
                due = it;
        if (due == timers_.end())
            return;
        // Moved out and erased before the call, since run may add timers and reallocate the
        // vector, which would invalidate the iterator.
        std::function<void()> run = std::move(due->run);
        timers_.erase(due);
        run();
    }
}

void LocalAdNetwork::RunScript() {
    LocalRewardedVideo* video = video_.get();
    if (!video || video->CurrentPhase() == LocalRewardedVideo::Phase::Closed)
        return;
    // The click goes before the close, because a closed video ignores clicks and both times may
    // fall in one step.
    if (play_.clickAt >= 0 && !clickDone_ && videoTime_ >= play_.clickAt) {
        clickDone_ = true;
        video->PressCallToAction();
    }
    if (play_.closeAt >= 0 && videoTime_ >= play_.closeAt)
        video->PressClose();
}

void LocalAdNetwork::Advance(double seconds) {
    now_ += seconds;
    // The countdown advances before the script, so closeAt = 15 on a 15 s video still earns the
    // reward. Timers run last and deliver the resulting notices in the same call.
    if (video_ && video_->CurrentPhase() != LocalRewardedVideo::Phase::Closed) {
        videoTime_ += seconds;
        video_->Advance(seconds);
        RunScript();
    }
    RunDueTimers();
}

void LocalAdNetwork::AfterRoutines() {
    Advance(world_.GetTimeState().unscaledDeltaTime);
}

// Matching is exact and case-sensitive; other text, an empty one included, gives Unknown.
ConsentDialogState ConsentDialogStateFromSetting(const std::string& text) {
    if (text == "applies")
        return ConsentDialogState::Applies;
    if (text == "doesNotApply")
        return ConsentDialogState::DoesNotApply;
    return ConsentDialogState::Unknown;
}

}  // namespace Vantrel
