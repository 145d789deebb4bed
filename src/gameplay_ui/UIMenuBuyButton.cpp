/*
 * Sets up one upgrade button either to sell for coins or to offer the upgrade for a video. Setup
 * picks the mode, ShowLook applies the matching pictures and colours, and FreePressed requests the
 * video and runs the stored action once it is rewarded. Setup may run again on the same button, so
 * it replaces the listeners each time.
 */
#include "gameplay_ui/UIMenuBuyButton.h"

#include "framework/PlayerInfo.h"

namespace Bowsiege {

namespace {

void Show(engine::Image* image, const UIPicture& picture) {
    if (!image)
        return;
    if (picture.sprite)
        image->SetSprite(picture.sprite);
    image->SetColor(picture.color);
}

}  // namespace

void UIMenuBuyButton::Setup(bool adsAvailable, int level, int cost, bool enabled,
                            const std::string& placement_, std::function<void()> action,
                            std::function<void()> adsAction_) {
    Vantrel::PlayerInfo& info = Vantrel::PlayerInfo::Instance();
    // Levels count from 0 but are shown from 1: level 0 reads as 1.
    if (levelLabel)
        levelLabel->SetText(LEVEL_PREFIX + std::to_string(level + 1));
    // The free offer needs a count of 0 or 1. Starting at 0, two free setups raise it to 2 and the
    // next setup asks for coins.
    if (!adsAvailable || info.CurrentCountAdsUpgrade() > 1 || upgraded) {
        ShowLook(enabled ? Look::Enabled : Look::Disabled);
        if (button) {
            // Cleared even when disabled; otherwise listeners would pile up and one press would
            // buy several times.
            button->onClick.RemoveAllListeners();
            if (enabled)
                button->onClick.AddListener(std::move(action));
        }
        if (costLabel)
            costLabel->SetText(std::to_string(cost));
        return;
    }
    adsAction = std::move(adsAction_);
    ShowLook(Look::Free);
    if (button) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { FreePressed(); });
    }
    // Counted when the offer is set up, not when it is pressed.
    info.SetCurrentCountAdsUpgrade(info.CurrentCountAdsUpgrade() + 1);
    if (costLabel)
        costLabel->SetText(FREE_TEXT);
    placement = placement_;
}

void UIMenuBuyButton::ShowLook(Look look) {
    const bool disabled = look == Look::Disabled;
    if (button)
        button->SetInteractable(!disabled);
    if (costLabel)
        costLabel->SetColor(disabled ? red : white);
    Show(iconCoin.Get(), disabled ? greyCoin : look == Look::Free ? adsIcon : whiteCoin);
    Show(icon.Get(), disabled ? greyIcon : whiteIcon);
    Show(background.Get(), disabled ? greyMenu : look == Look::Free ? adsMenu : whiteMenu);
}

void UIMenuBuyButton::FreePressed() {
    if (adGuard.Waiting())
        return;
    // From now on this button instance offers coins only.
    upgraded = true;
    // The answer may come after the button is gone, so the callback holds a reference it can test
    // instead of a bare this.
    engine::Ref<UIMenuBuyButton> self(this);
    adGuard.Request(PLACEMENT_PREFIX + placement, [self](bool rewarded) {
        if (!rewarded || !self || !self->adsAction)
            return;
        // A copy: the upgrade refreshes the menu, which sets this button up again.
        std::function<void()> upgrade = self->adsAction;
        upgrade();
    });
}

}  // namespace Bowsiege
