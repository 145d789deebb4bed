#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Vantrel {

// The waiting flag of a button that offers a rewarded video: set before the
// request and cleared 0.5 s (game time) after its answer, so presses while a
// video is up, or just after, ask for nothing.
class RewardedVideoButtonGuard {
public:
    static constexpr double RELEASE_SECONDS = 0.5;

    // Asks the ad service for a video unless a request is waiting; returns
    // whether it asked. Without an ad service the answer is false, at once.
    bool Request(const std::string& placement, std::function<void(bool)> onAnswer);
    bool Waiting() const;

private:
    struct State {
        bool asked = false;
        bool answered = false;
        double answeredAt = 0;
    };
    // Shared with the pending answer, which may come after the button is gone.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Vantrel
