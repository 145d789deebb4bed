/*
 * Shows the consent question and, on the first accept, hands the consent to the ad manager before
 * shrinking away and calling the opener.
 */
#include "gameplay_ui/popups/UIGDPRPopup.h"

#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "framework/ads/AdvertisementManager.h"

namespace Bowsiege {

// The addresses are copied once here, so later changes to the settings do not reach a popup that
// already exists.
UIGDPRPopup::UIGDPRPopup()
    : privacyLink(engine::Settings::Current().PrivacyUrl()),
      termsLink(engine::Settings::Current().TermsUrl()) {}

void UIGDPRPopup::Show(std::function<void()> close) {
    onClose = std::move(close);
    PopIn();
}

void UIGDPRPopup::OnAccept() {
    // ShrinkAway would only stop a second close; this check also keeps the consent from being sent
    // twice.
    if (accepted)
        return;
    accepted = true;
    if (Vantrel::AdvertisementManager* ads = Vantrel::AdvertisementManager::Instance())
        ads->SetGDPRConsent(true);
    ShrinkAway(CLOSE_SECONDS, engine::Ease::InSine, [this] {
        if (onClose)
            onClose();
    });
}

void UIGDPRPopup::OpenPrivacyLink() {
    engine::UrlOpener::Current().Open(privacyLink);
}

void UIGDPRPopup::OpenTermsLink() {
    engine::UrlOpener::Current().Open(termsLink);
}

}  // namespace Bowsiege
