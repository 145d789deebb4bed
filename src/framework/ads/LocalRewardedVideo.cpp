/*
 * Runs one video's countdown and moves it forward through its phases, from Playing to Ended or
 * straight to Closed, reporting through optional callbacks.
 */
#include "framework/ads/LocalRewardedVideo.h"

#include <cmath>

namespace Vantrel {

LocalRewardedVideo::LocalRewardedVideo(double seconds, Callbacks callbacks)
    : duration_(seconds), callbacks_(std::move(callbacks)) {}

void LocalRewardedVideo::Advance(double seconds) {
    if (phase_ != Phase::Playing)
        return;
    elapsed_ += seconds;
    if (elapsed_ < duration_)
        return;
    elapsed_ = duration_ > 0 ? duration_ : elapsed_;
    phase_ = Phase::Ended;
    rewardGranted_ = true;
    if (callbacks_.onReward)
        callbacks_.onReward();
}

void LocalRewardedVideo::PressCallToAction() {
    if (phase_ != Phase::Closed && callbacks_.onClick)
        callbacks_.onClick();
}

void LocalRewardedVideo::PressClose() {
    if (phase_ == Phase::Closed)
        return;
    // Set before the callback, so a second press from inside it does nothing.
    phase_ = Phase::Closed;
    if (callbacks_.onClose)
        callbacks_.onClose();
}

int LocalRewardedVideo::SecondsLeft() const {
    if (phase_ != Phase::Playing)
        return 0;
    // The tiny subtraction absorbs rounding: 10.0000000001 s left reads 10, not 11.
    return int(std::ceil(duration_ - elapsed_ - 1e-9));
}

}  // namespace Vantrel
