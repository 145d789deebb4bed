#pragma once

#include <string>

#include "engine/core/Event.h"
#include "framework/Singleton.h"
#include "gameplay/start/RateUsTime.h"

namespace Vantrel {

// Decides at the start of each battle scene whether to ask the player to rate
// the game, and opens the store page when the player agrees.
class ProposalManager final
    : public engine::Cloneable<ProposalManager, SingletonMono<ProposalManager>> {
public:
    ProposalManager();

    // Requests are spaced by the stored next time and stop after this many.
    static constexpr int MAX_REQUESTS = 3;
    // Seconds of accumulated play that must be exceeded before the first request.
    static constexpr float MIN_GAME_TIME = 300.0f;

    // The store page of the game.
    std::string storeURL;
    // The screen controller shows the rate-us popup on it.
    engine::Event<> OnRateUsRequested;
    // "Now" for the spacing of requests; replaced in tests.
    LocalClock clock = CurrentLocalTime;

    // Opens storeURL with the platform's URL opener.
    void OpenStoreURL();

protected:
    void Start() override;

private:
    // Whether the stored state allows a request now; false too when the stored
    // next time cannot be read.
    bool ShouldRequest(LocalTime now) const;
};

}  // namespace Vantrel
