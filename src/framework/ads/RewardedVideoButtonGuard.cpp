/*
 * Gates requests for a video: Request refuses while Waiting holds, and the answer callback stamps
 * the time from which the release delay runs.
 */
#include "framework/ads/RewardedVideoButtonGuard.h"

#include "engine/core/Time.h"
#include "framework/ads/AdvertisementManager.h"

namespace Vantrel {

bool RewardedVideoButtonGuard::Waiting() const {
    if (!state_->asked)
        return false;
    // An answer at 10.0 s keeps this true until 10.5 s.
    return !state_->answered || engine::Time::GameTime() < state_->answeredAt + RELEASE_SECONDS;
}

bool RewardedVideoButtonGuard::Request(const std::string& placement,
                                       std::function<void(bool)> onAnswer) {
    if (Waiting())
        return false;
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (!ads) {
        if (onAnswer)
            onAnswer(false);
        return false;
    }
    *state_ = State{true, false, 0};
    // The state is reset before this call because the answer may come inside it; Request still
    // returns true then.
    ads->ShowRewardedVideo(placement,
                           [state = state_, onAnswer = std::move(onAnswer)](bool reward) {
                               state->answered = true;
                               state->answeredAt = engine::Time::GameTime();
                               if (onAnswer)
                                   onAnswer(reward);
                           });
    return true;
}

}  // namespace Vantrel
