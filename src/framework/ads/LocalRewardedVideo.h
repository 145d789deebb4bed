#pragma once

#include <functional>

namespace Vantrel {

// One rewarded video on the local ad network's screen: a countdown, the reward
// granted when it runs out, a close button that ends the video (before the end
// it forfeits the reward) and a call to action that may be pressed any time.
class LocalRewardedVideo {
public:
    enum class Phase { Playing, Ended, Closed };

    struct Callbacks {
        std::function<void()> onReward;
        std::function<void()> onClick;
        std::function<void()> onClose;
    };

    // `seconds` of countdown; 0 or less grants the reward at the first Advance.
    LocalRewardedVideo(double seconds, Callbacks callbacks);

    // Runs the countdown by this many real seconds.
    void Advance(double seconds);
    // Each press while the video is up reports a click.
    void PressCallToAction();
    void PressClose();

    Phase CurrentPhase() const { return phase_; }
    double Elapsed() const { return elapsed_; }
    double Duration() const { return duration_; }
    // Whole seconds left on the countdown, rounded up: 15 at the start, 0 once ended.
    int SecondsLeft() const;
    bool RewardGranted() const { return rewardGranted_; }

private:
    double duration_;
    double elapsed_ = 0;
    Phase phase_ = Phase::Playing;
    bool rewardGranted_ = false;
    Callbacks callbacks_;
};

}  // namespace Vantrel
