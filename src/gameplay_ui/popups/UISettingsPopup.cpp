#include "gameplay_ui/popups/UISettingsPopup.h"

#include "framework/ads/AdvertisementManager.h"

namespace Bowsiege {

void UISettingsPopup::Show(std::function<void(bool)> close) {
    onClose = std::move(close);
    PopIn();
}

void UISettingsPopup::OpenPrivacy() {
    // One consent popup however often the button is pressed while this one shrinks.
    if (Closing())
        return;
    Vantrel::AdvertisementManager::ShowGDPR();
    ShrinkAway(MAKE_ROOM_SECONDS, engine::Ease::InSine, [this] {
        if (onClose)
            onClose(false);
    });
}

void UISettingsPopup::Close() {
    ShrinkAway(CLOSE_SECONDS, engine::Ease::InSine, [this] {
        if (onClose)
            onClose(true);
    });
}

}  // namespace Bowsiege
