#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/ads/AdSdk.h"
#include "framework/ads/LocalRewardedVideo.h"

namespace Vantrel {

// The ad network the game ships with: it serves its own rewarded video and
// behaves as a mediation SDK does. It starts a little after it is asked to,
// reports the consent-dialog state of the "adConsentDialog" setting, fills
// loads by a fill rate or a script, and shows a full-screen video whose
// countdown grants the reward. Its clock is real time, whatever the game's
// time scale. Headless runs and tests say by script how each video plays out;
// in a window the player presses the video's buttons.
class LocalAdNetwork final : public engine::WorldSystem, public IAdSdk {
public:
    struct Config {
        double initSeconds = 0.5;
        ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
        double loadSeconds = 1.0;
        // Share of loads that fill when no scripted outcome is left, 0..1.
        float fillRate = 1.0f;
        uint32_t seed = 1;
        double videoSeconds = 15.0;
    };

    // How one shown video plays out.
    struct VideoPlay {
        // The show fails and no video appears.
        bool failToDisplay = false;
        // Seconds into the video at which the call to action is pressed; never when negative.
        double clickAt = -1;
        // Seconds into the video at which it is closed (before the countdown
        // ends, the reward is forfeited); when negative it stays up until closed.
        double closeAt = -1;
        // The reward notice, when earned, arrives only after the hidden notice.
        bool rewardAfterClose = false;
    };

    // The consent-dialog state comes from the installed settings.
    explicit LocalAdNetwork(engine::World& world);
    ~LocalAdNetwork() override;

    Config config;
    // Outcomes of the next loads, first first (true fills); the fill rate decides after them.
    std::deque<bool> loadScript;
    // How the next shown videos play out, first first; `defaultPlay` after them.
    std::deque<VideoPlay> videoScript;
    VideoPlay defaultPlay;

    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    void InitializeSdk() override;
    void SetHasUserConsent(bool consent) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    // Runs the network's timers and the video on screen by this many real seconds.
    void Advance(double seconds);
    void AfterRoutines() override;

    bool Initialized() const { return initialized_; }
    const std::string& UserId() const { return userId_; }
    // Empty until the game passes an answer.
    std::optional<bool> HasUserConsent() const { return hasUserConsent_; }
    int LoadRequests() const { return loadRequests_; }
    int ShowRequests() const { return showRequests_; }
    // The video on screen, or nullptr.
    LocalRewardedVideo* Video() { return video_.get(); }
    // The full-screen picture of the video on screen, or nullptr.
    engine::SceneObject* Overlay() const { return overlay_.Get(); }

    static constexpr const char* NETWORK_NAME = "Local";

private:
    struct Timer {
        double due;
        uint64_t order;
        std::function<void()> run;
    };
    void After(double seconds, std::function<void()> run);
    void RunDueTimers();
    bool NextLoadFills();
    void StartVideo(const std::string& adUnitId, const VideoPlay& play);
    void RunScript();
    void CloseVideo();
    void Notify(RewardedNotice IAdSdk::*notice, const std::string& adUnitId, AdDetails details);
    AdDetails Details(int errorCode = 0, std::string message = {}) const;

    engine::World& world_;
    double now_ = 0;
    uint64_t timerOrder_ = 0;
    std::vector<Timer> timers_;
    bool hasKey_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    std::string userId_;
    std::optional<bool> hasUserConsent_;
    std::set<std::string> ready_;
    std::mt19937 fill_;
    bool fillSeeded_ = false;
    int loadRequests_ = 0;
    int showRequests_ = 0;

    std::unique_ptr<LocalRewardedVideo> video_;
    std::string videoUnit_;
    VideoPlay play_;
    double videoTime_ = 0;  // seconds on screen, past the countdown's end too
    bool clickDone_ = false;
    bool rewardHeld_ = false;
    engine::Ref<engine::SceneObject> overlay_;
};

}  // namespace Vantrel
