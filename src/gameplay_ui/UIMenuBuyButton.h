#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ads/RewardedVideoButtonGuard.h"

namespace Bowsiege {

// A picture of one look, tinted: the interface's pictures are drawn white or in
// their own colours and take their state from the tint.
struct UIPicture {
    const engine::Sprite* sprite = nullptr;
    engine::Color color = engine::colors::WHITE;
};

// One upgrade button of the menu: bought with coins, shown disabled, or taken for
// free through a rewarded video.
class UIMenuBuyButton final : public engine::Cloneable<UIMenuBuyButton> {
public:
    static constexpr const char* FREE_TEXT = "FREE";
    static constexpr const char* LEVEL_PREFIX = "LVL ";
    static constexpr const char* PLACEMENT_PREFIX = "menu_screen_free_";

    engine::Ref<engine::Image> iconCoin;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::Text> costLabel;
    engine::Ref<engine::Button> button;
    // The button's background, on its own object.
    engine::Ref<engine::Image> background;

    UIPicture whiteMenu, whiteIcon, whiteCoin;
    engine::Color white{1, 1, 1, 1};
    UIPicture greyMenu, greyIcon, greyCoin;
    engine::Color red{0.98f, 0.3f, 0.41f, 1};
    UIPicture adsIcon;
    // The background of the free look: the enabled picture in the video offers' colour.
    UIPicture adsMenu;

    // The free offer of this button has been pressed once.
    bool upgraded = false;
    std::function<void()> adsAction;
    std::string placement;

    // level is the stored level of the upgrade; enabled allows buying with coins.
    void Setup(bool adsAvailable, int level, int cost, bool enabled, const std::string& placement,
               std::function<void()> action, std::function<void()> adsAction);
    // A video request is outstanding, or was answered less than 0.5 s ago.
    bool WaitForAd() const { return adGuard.Waiting(); }

private:
    enum class Look { Enabled, Disabled, Free };
    void ShowLook(Look look);
    void FreePressed();

    Vantrel::RewardedVideoButtonGuard adGuard;
};

}  // namespace Bowsiege
