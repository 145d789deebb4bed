#pragma once

#include <functional>

#include "gameplay_ui/popups/UIPopup.h"

namespace Bowsiege {

// The menu's settings: the privacy settings, which bring the consent popup back.
class UISettingsPopup final : public engine::Cloneable<UISettingsPopup, UIPopup> {
public:
    static constexpr float MAKE_ROOM_SECONDS = 0.2f;
    static constexpr float CLOSE_SECONDS = 0.5f;

    // True when it closed by itself, false when it made room for the consent popup.
    void Show(std::function<void(bool)> onClose);
    // The privacy button: the consent popup opens at once in its place.
    void OpenPrivacy();
    // The close button.
    void Close();

private:
    std::function<void(bool)> onClose;
};

}  // namespace Bowsiege
