/*
 * Checks the stored player state when the scene starts and, if a rating request is due, records it
 * before announcing it through OnRateUsRequested.
 */
#include "gameplay/start/ProposalManager.h"

#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "framework/PlayerInfo.h"

namespace Vantrel {

ProposalManager::ProposalManager() : storeURL(engine::Settings::Current().StoreUrl()) {}

void ProposalManager::OpenStoreURL() {
    engine::UrlOpener::Current().Open(storeURL);
}

void ProposalManager::Start() {
    LocalTime now = clock();
    if (!ShouldRequest(now))
        return;
    PlayerInfo& player = PlayerInfo::Instance();
    player.SetRateUsShowCount(player.RateUsShowCount() + 1);
    player.SetNextRateUsShowTime(FormatRateUsTime(now + std::chrono::days{1}));
    OnRateUsRequested.Raise();
}

bool ProposalManager::ShouldRequest(LocalTime now) const {
    const PlayerInfo& player = PlayerInfo::Instance();
    // The time limit is strict: exactly 300 seconds is not enough.
    bool eligible = player.SavedGameTime() > MIN_GAME_TIME && player.LastGameWin() == 1 &&
                    player.RateUsShowCount() < MAX_REQUESTS && player.RateUsUsed() == 0;
    // The first request has no stored time to wait for; later ones need one that is not after now.
    if (player.RateUsShowCount() == 0)
        return eligible;
    std::optional<LocalTime> next = ParseRateUsTime(player.NextRateUsShowTime());
    return next && *next <= now && eligible;
}

}  // namespace Vantrel
