#pragma once

#include "engine/ui/Text.h"
#include "gameplay_ui/UILevelBar.h"
#include "gameplay_ui/UIMenuBuyButton.h"
#include "gameplay_ui/UIScreen.h"

namespace Bowsiege {

class Level;

// The upgrade menu before every battle: coins, both sides' power, the level and
// the pack's level bar, the castle, gear and army upgrades, Play and settings.
class UIMenuScreen final : public engine::Cloneable<UIMenuScreen, UIScreen> {
public:
    // The preferences key of the kind of the last upgrade taken; written, never read.
    static constexpr const char* stackMenuButtons = "stackMenuButtons";
    static constexpr const char* LEVEL_SUFFIX = " LEVEL";
    // Free upgrades are offered from this sequence index on.
    static constexpr int FIRST_FREE_LEVEL = 3;
    // Free upgrades one menu instance gives at most.
    static constexpr int MAX_WATCHED_ADS = 2;

    enum class stackButtons { Castle = 0, Gear = 1, Army = 2 };
    static const char* StackButtonName(stackButtons kind);

    engine::Ref<engine::Text> moneyLabel;
    engine::Ref<engine::Text> playerPower;
    engine::Ref<engine::Text> enemyPower;
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<UIMenuBuyButton> castleButton, gearButton, armyButton;
    engine::Ref<UILevelBar> levelBar;
    int armyPrice = 50;
    int gearPrice = 150;
    int castlePrice = 175;
    int startMoney = 500;
    int countWatchedAds = 0;

    // Recomputes every label and the three buttons.
    void UpdateUI();
    // The Play button.
    void Play();
    // The settings button: the settings popup over the menu.
    void SettingsPressed();

    // 50 for army levels 0 to 4, 55 for 5 to 9, and so on (with the default base).
    int ArmyPrice(int armyLevel) const { return armyPrice + 5 * (armyLevel / 5); }

protected:
    void Start() override;

private:
    void Buy(stackButtons kind, int price);
    void TakeFree(stackButtons kind);
    // Raises the stored level of the upgrade and rebuilds what it changes in the battle.
    void Upgrade(stackButtons kind);
};

}  // namespace Bowsiege
