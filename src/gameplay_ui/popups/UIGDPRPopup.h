#pragma once

#include <functional>
#include <string>

#include "gameplay_ui/popups/UIPopup.h"

namespace Bowsiege {

// Asks for consent to personalised ads, with links to the privacy policy and
// the terms. It closes only by accepting: there is no decline.
class UIGDPRPopup final : public engine::Cloneable<UIGDPRPopup, UIPopup> {
public:
    static constexpr float CLOSE_SECONDS = 0.3f;

    UIGDPRPopup();

    // Web addresses from the settings; the URL opener takes http and https only.
    std::string privacyLink;
    std::string termsLink;
    bool accepted = false;

    void Show(std::function<void()> onClose);
    // The accept button: one consent, however often it is pressed.
    void OnAccept();
    // The links open in the browser; the popup stays.
    void OpenPrivacyLink();
    void OpenTermsLink();

private:
    std::function<void()> onClose;
};

}  // namespace Bowsiege
