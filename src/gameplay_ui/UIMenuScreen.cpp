/*
 * Fills the upgrade menu and carries out its purchases. UpdateUI reads the stored player data, the
 * running level and the video offer, and gives the castle, gear and army buttons a price, a state
 * and two callbacks. A press runs Buy or TakeFree; both raise the level through Upgrade and then
 * call UpdateUI again, so the callbacks, with the prices they captured, are replaced after a
 * purchase. Play starts the battle and hides the menu.
 */
#include "gameplay_ui/UIMenuScreen.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/Preferences.h"
#include "framework/AnalyticsService.h"
#include "framework/Balance.h"
#include "framework/LevelService.h"
#include "framework/PlayerInfo.h"
#include "framework/ads/AdvertisementManager.h"
#include "gameplay/level/Level.h"
#include "gameplay_ui/UIController.h"

namespace Bowsiege {

using Vantrel::PlayerInfo;

namespace {

const char* BuyEvent(UIMenuScreen::stackButtons kind) {
    switch (kind) {
        case UIMenuScreen::stackButtons::Castle: return "buy_castle_coins";
        case UIMenuScreen::stackButtons::Gear: return "buy_gear_coins";
        case UIMenuScreen::stackButtons::Army: return "buy_army_coins";
    }
    return "";
}

const char* FreeEvent(UIMenuScreen::stackButtons kind) {
    switch (kind) {
        case UIMenuScreen::stackButtons::Castle: return "give_free_castle";
        case UIMenuScreen::stackButtons::Gear: return "give_free_gear";
        case UIMenuScreen::stackButtons::Army: return "give_free_army";
    }
    return "";
}

}  // namespace

const char* UIMenuScreen::StackButtonName(stackButtons kind) {
    switch (kind) {
        case stackButtons::Castle: return "Castle";
        case stackButtons::Gear: return "Gear";
        case stackButtons::Army: return "Army";
    }
    return "";
}

void UIMenuScreen::Start() {
    // The count belongs to this menu instance, so a new menu offers free upgrades afresh. It is
    // reset before UpdateUI, which reads it to decide on the offers.
    countWatchedAds = 0;
    UpdateUI();
}

void UIMenuScreen::UpdateUI() {
    PlayerInfo& info = PlayerInfo::Instance();
    info.SetCurrentCountAdsUpgrade(0);
    // Without the scene's balance the base prices stand.
    const Vantrel::Balance* balance = Vantrel::Balance::Instance();
    const int gear = balance ? balance->MultipliedGear(gearPrice) : gearPrice;
    const int castle = balance ? balance->CastlePrice(castlePrice) : castlePrice;

    Level* level = Level::Instance();
    const PlayerController* player = level ? level->GetPlayerController() : nullptr;
    const AIController* enemy = level ? level->GetAIController() : nullptr;
    if (playerPower && player)
        playerPower->SetText(FormatNum(player->GetPower(), "#"));
    if (enemyPower && enemy)
        enemyPower->SetText(FormatNum(enemy->GetPower(), "#"));

    // The stored flag makes this a one-time gift, although UpdateUI runs after every purchase. It
    // has to come before totalMoney is read, or the label and the price checks would miss the
    // gift.
    if (info.StartMoneyGiven() == 0) {
        info.SetMoney(info.Money() + startMoney);
        info.SetStartMoneyGiven(1);
    }
    const int totalMoney = info.Money();
    if (moneyLabel)
        moneyLabel->SetText(std::to_string(totalMoney));

    if (level) {
        level->UpdateLevelBar();
        if (levelBar && level->Pack())
            levelBar->Setup(level->LevelsCount(), level->LevelInPack(), *level->Pack());
    }
    // The id counts from 0, so id 0 is shown as "1 LEVEL".
    const int index = Vantrel::LevelService::Instance().CurrentSequenceInfo().id;
    if (levelLabel)
        levelLabel->SetText(std::to_string(index + 1) + LEVEL_SUFFIX);

    const Vantrel::AdvertisementManager* ads = Vantrel::AdvertisementManager::Instance();
    const bool offerVideo = ads && ads->RewardedAvailable();
    // A free upgrade is offered only when coins fall short. With 120 coins and a price of 150 it
    // can be; with exactly 150 the coin purchase opens instead, so the two never hold together.
    auto freeAllowed = [&](int price) {
        return offerVideo && totalMoney < price && index >= FIRST_FREE_LEVEL &&
               countWatchedAds < MAX_WATCHED_ADS;
    };

    const CastleCollection* castles = level ? level->PlayerCastleCollection() : nullptr;
    // Castle levels count from 0: with three castles, level 2 is the last, since 2 + 1 < 3 fails.
    // The button then opens neither for coins nor for a video, and the same goes when there is no
    // level.
    const bool castleBelowTop = castles && info.CastleLevel() + 1 < castles->CastlesCount();
    if (castleButton)
        castleButton->Setup(
            freeAllowed(castle) && castleBelowTop, info.CastleLevel(), castle,
            castleBelowTop && totalMoney >= castle, "castle",
            [this, castle] { Buy(stackButtons::Castle, castle); },
            [this] { TakeFree(stackButtons::Castle); });

    if (gearButton)
        gearButton->Setup(
            freeAllowed(gear), info.GearLevel(), gear, totalMoney >= gear, "gear",
            [this, gear] { Buy(stackButtons::Gear, gear); },
            [this] { TakeFree(stackButtons::Gear); });

    // With the default base, army level 7 costs 50 + 5 * (7 / 5) = 55. Unlike gear and castle,
    // this price does not pass through the balance.
    const int army = ArmyPrice(info.ArmyLevel());
    const Castle* playerCastle = player ? player->Castle() : nullptr;
    // Units need free spawn points: four units on four points close both ways to upgrade.
    const bool seatLeft =
        player && playerCastle && player->Units().size() < playerCastle->SpawnPoints().size();
    if (armyButton)
        armyButton->Setup(
            freeAllowed(army) && seatLeft, info.ArmyLevel(), army,
            totalMoney >= army && seatLeft, "army",
            [this, army] { Buy(stackButtons::Army, army); },
            [this] { TakeFree(stackButtons::Army); });
}

void UIMenuScreen::Upgrade(stackButtons kind) {
    PlayerInfo& info = PlayerInfo::Instance();
    Level* level = Level::Instance();
    switch (kind) {
        case stackButtons::Castle:
            info.SetCastleLevel(info.CastleLevel() + 1);
            info.SetPlayerLevelUps(info.PlayerLevelUps() + 1);
            if (level) level->UpdateCastle();
            break;
        case stackButtons::Gear:
            info.SetGearLevel(info.GearLevel() + 1);
            info.SetPlayerLevelUps(info.PlayerLevelUps() + 1);
            if (level) level->UpdateGear();
            break;
        case stackButtons::Army:
            info.SetArmyLevel(info.ArmyLevel() + 1);
            info.SetPlayerLevelUps(info.PlayerLevelUps() + 1);
            if (level) level->UpdateArmy();
            break;
    }
}

// Does not check the coins itself; it relies on UpdateUI enabling the button only when the money
// covers this same price.
void UIMenuScreen::Buy(stackButtons kind, int price) {
    PlayerInfo& info = PlayerInfo::Instance();
    info.SetMoney(info.Money() - price);
    Upgrade(kind);
    engine::Preferences::SetString(stackMenuButtons, StackButtonName(kind));
    Vantrel::AnalyticsService::Instance().ReportEvent(BuyEvent(kind));
    UpdateUI();
}

void UIMenuScreen::TakeFree(stackButtons kind) {
    Upgrade(kind);
    // Counted before UpdateUI, so the second free upgrade withdraws the offer from all three
    // buttons at once.
    ++countWatchedAds;
    engine::Preferences::SetString(stackMenuButtons, StackButtonName(kind));
    Vantrel::AnalyticsService::Instance().ReportEvent(FreeEvent(kind));
    UpdateUI();
}

void UIMenuScreen::SettingsPressed() {
    if (UIController* controller = UIController::Instance())
        controller->ShowSettings();
}

void UIMenuScreen::Play() {
    if (Level* level = Level::Instance())
        level->StartLevel();
    Owner().SetActive(false);
}

}  // namespace Bowsiege
