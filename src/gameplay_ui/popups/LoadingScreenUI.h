#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "gameplay_ui/popups/UIGDPRPopup.h"

namespace Vantrel {
class AdvertisementManager;
class Loader;
}  // namespace Vantrel

namespace Bowsiege {

// The start-up scene's screen: a progress bar while the game starts, and the
// consent popup when the ad service asks for it or the loader forces it. At
// most one consent popup is shown, whichever request comes first.
class LoadingScreenUI final : public engine::Cloneable<LoadingScreenUI> {
public:
    // The bar creeps towards this share while start-up settles; the battle scene replaces it.
    static constexpr float PROGRESS_CEILING = 0.9f;
    // Seconds in which the bar covers about two thirds of the way to the ceiling.
    static constexpr float PROGRESS_SECONDS = 1.5f;

    engine::Ref<UIGDPRPopup> gdprPopupPrefab;  // a template
    engine::Ref<engine::Image> progressFill;
    bool gdprRequested = false;

    // The consent popup on screen, or null.
    UIGDPRPopup* GdprPopup() const { return gdprPopup.Get(); }
    // The bar's share after this many seconds of start-up.
    static float ProgressAt(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGDPRRequest();

    engine::Ref<Vantrel::AdvertisementManager> manager;
    engine::Ref<Vantrel::Loader> loader;
    engine::EventToken requestedToken = 0;
    engine::EventToken forcedToken = 0;
    engine::Ref<UIGDPRPopup> gdprPopup;
    float shownSeconds = 0;
};

// Lays out the loading screen in the current scene: sky, ground, the game's
// name, the progress bar, and the consent popup's template.
LoadingScreenUI& BuildLoadingScreen(engine::World& world);

}  // namespace Bowsiege
