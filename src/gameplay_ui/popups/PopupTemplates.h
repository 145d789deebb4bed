#pragma once

#include "engine/core/Object.h"
#include "gameplay_ui/popups/UIBombPopup.h"
#include "gameplay_ui/popups/UIChestPopup.h"
#include "gameplay_ui/popups/UIGDPRPopup.h"
#include "gameplay_ui/popups/UIPausePopup.h"
#include "gameplay_ui/popups/UIRateUsPopup.h"
#include "gameplay_ui/popups/UISettingsPopup.h"

namespace engine {
class World;
}

namespace Bowsiege {

// The popups as the game draws them, with their buttons and the back key bound
// (back does what the popup's close button does): templates
// (outside every scene) that an opener instantiates under its canvas and shows.
struct PopupTemplates {
    engine::Ref<UIChestPopup> chest;
    engine::Ref<UIBombPopup> bomb;
    engine::Ref<UIRateUsPopup> rateUs;
    engine::Ref<UIGDPRPopup> gdpr;
    engine::Ref<UISettingsPopup> settings;
    engine::Ref<UIPausePopup> pause;

    // Built into the world on first use and kept for its whole life, so scene reloads reuse them.
    static const PopupTemplates& Of(engine::World& world);
};

UIChestPopup& BuildChestPopupTemplate(engine::World& world);
UIBombPopup& BuildBombPopupTemplate(engine::World& world);
UIRateUsPopup& BuildRateUsPopupTemplate(engine::World& world);
UIGDPRPopup& BuildGDPRPopupTemplate(engine::World& world);
UISettingsPopup& BuildSettingsPopupTemplate(engine::World& world);
UIPausePopup& BuildPausePopupTemplate(engine::World& world);

}  // namespace Bowsiege
