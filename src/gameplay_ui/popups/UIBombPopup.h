#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "gameplay_ui/popups/UIPopup.h"

namespace Bowsiege {

class Level;

// Offers a bomb for watching a rewarded video when the player has none left.
// No turn starts while it is open.
class UIBombPopup final : public engine::Cloneable<UIBombPopup, UIPopup> {
public:
    static constexpr const char* PLACEMENT = "bomb_popup_claim";
    // Seconds after the video's answer before the watch button works again.
    static constexpr float AD_RELEASE_SECONDS = 0.5f;

    float scaleTime = 0.3f;
    engine::Ref<Level> level;
    // A video request is waiting for its answer, or has just been answered.
    bool waitForAd = false;

    void Show(std::function<void()> onClose, std::function<void()> onClaim);
    // The close button (with ButtonClose), and after a paid-out video.
    void Remove();
    // The watch button.
    void WatchAd();
    // The close button: reports that the offer was turned down.
    void ButtonClose();

protected:
    void Awake() override;

private:
    void OnVideoAnswer(bool rewarded);
    engine::Routine ReleaseWatchButton();

    std::function<void()> onClose;
    std::function<void()> onClaim;
};

}  // namespace Bowsiege
