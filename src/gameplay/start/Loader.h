#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/Singleton.h"

namespace Vantrel {

class AdvertisementManager;

// Starts the ad service in the start-up scene, makes sure the consent question
// has been answered where it applies, then loads the battle scene, once.
class Loader final : public engine::Cloneable<Loader, SingletonMono<Loader>> {
public:
    // Seconds the ad service has to finish starting before the consent popup is forced.
    static constexpr float GDPR_WAIT_SECONDS = 5.0f;
    static constexpr int GAME_SCENE_INDEX = 1;

    Loader();

    // The ad service did not answer in time: the consent popup must be shown anyway.
    engine::Event<> OnForceGDPR;
    // The rewarded ad unit (16 lower-case hexadecimal digits); from the settings.
    std::string rewardedAdUnitId;

    // The ad service finished starting; `requested` is true when it asked for the popup.
    void Manager_OnGDPRLoaded(bool requested);
    // A consent answer was stored (or none is needed): the battle scene loads.
    void OnSetGDPRContest(bool gdprContest);
    // Loads the battle scene in place of this one.
    void LoadGame();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadCoroutine(float time);
    void ListenForConsentAnswer();
    void StopListening();

    engine::Ref<AdvertisementManager> manager;
    engine::RoutineHandle loadCoroutine;
    engine::EventToken gdprLoadedToken = 0;
    engine::EventToken consentToken = 0;
    bool gameLoading = false;
};

}  // namespace Vantrel
