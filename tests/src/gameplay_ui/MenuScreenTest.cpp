/*
 * Opens the menu over the battle scene with chosen coins, levels and scripted videos, and checks
 * prices, free offers, limits, the level bar and the layout. Stored values are set before
 * OpenBattle, which builds a new menu from them; within one menu, a purchase or UpdateUI refreshes
 * the buttons. A video's outcome is queued on the network before the tap that asks for it.
 * References to a menu belong to its scene and are taken anew after each OpenBattle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleInterfaceFixture.h"
#include "gameplay/castle/CastleCollection.h"
#include "graphics/Pictures.h"

namespace {

using namespace Bowsiege;
using gameplay_ui_tests::BattleInterfaceTest;

class MenuScreen : public BattleInterfaceTest {
protected:
    // The rewarded video of the next press plays to its end and pays out.
    void NextVideoPays() { network.videoScript.push_back({false, -1, 6, false}); }
    // Differs from the paying script only in its third number. Like that one, it must be queued
    // before the tap.
    void NextVideoCancelled() { network.videoScript.push_back({false, -1, 1, false}); }
    // Goes by the text on the buttons, so it tells what the player sees as of the last refresh.
    int FreeCount() {
        UIMenuScreen& menu = Menu();
        int free = 0;
        for (auto* b : {menu.castleButton.Get(), menu.gearButton.Get(), menu.armyButton.Get()})
            free += Cost(*b) == UIMenuBuyButton::FREE_TEXT;
        return free;
    }
};

// Store is left out on purpose here, as it marks the starting coins as already given.
TEST_F(MenuScreen, TheFirstRefreshEverGivesTheStartingCoinsOnce) {
    OpenBattle();
    EXPECT_EQ(info.Money(), 500);
    EXPECT_EQ(Menu().moneyLabel->GetText(), "500");
    EXPECT_EQ(Menu().levelLabel->GetText(), "1 LEVEL");

    // A purchase refreshes the menu; the grant is not paid again.
    const std::string gearCost = Cost(*Menu().gearButton);
    // The price was read before this tap, because the purchase refreshes the labels.
    Tap(*Menu().gearButton);
    EXPECT_EQ(info.GearLevel(), 1);
    EXPECT_EQ(info.Money(), 500 - std::stoi(gearCost));
    EXPECT_EQ(Menu().moneyLabel->GetText(), std::to_string(info.Money()));
    EXPECT_EQ(engine::Preferences::GetString(UIMenuScreen::stackMenuButtons, ""), "Gear");
    EXPECT_EQ(Reported("buy_gear_coins").size(), 1u);

    const int left = info.Money();
    OpenBattle();  // a new menu instance in a new battle scene
    EXPECT_EQ(info.Money(), left);
}

// The price is 50 plus 5 for each full five levels: level 9 has one full five and costs 55, level
// 10 has two and costs 60. The label counts from one, so level 4 reads "LVL 5".
TEST_F(MenuScreen, ArmyPriceRisesByFiveEveryFiveLevels) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "50"}, {4, "50"}, {5, "55"}, {9, "55"}, {10, "60"}, {14, "60"}};
    for (const auto& [armyLevel, price] : cases) {
        info.SetArmyLevel(armyLevel);
        Store(0, 100);
        OpenBattle();
        EXPECT_EQ(Cost(*Menu().armyButton), price) << "army level " << armyLevel;
        EXPECT_EQ(Menu().armyButton->levelLabel->GetText(), "LVL " + std::to_string(armyLevel + 1));
    }
}

TEST_F(MenuScreen, NoFreeUpgradeInTheFirstThreeLevels) {
    OfferVideos();
    for (int index : {0, 1, 2}) {
        Store(index, 0);
        OpenBattle();
        EXPECT_EQ(FreeCount(), 0) << "level index " << index;
        // With no coins the button could be pressed only if it were free.
        EXPECT_FALSE(Menu().castleButton->button->Interactable());
    }
}

TEST_F(MenuScreen, FreeOffersGoToTheFirstTwoEligibleAndStopAfterTwoVideos) {
    OfferVideos();
    // Index 3 is the first past the levels without offers, and zero coins leave a button without
    // an offer disabled and red.
    Store(3, 0);
    OpenBattle();
    UIMenuScreen& menu = Menu();
    EXPECT_EQ(Cost(*menu.castleButton), "FREE");
    EXPECT_EQ(Cost(*menu.gearButton), "FREE");
    EXPECT_NE(Cost(*menu.armyButton), "FREE");
    EXPECT_FALSE(menu.armyButton->button->Interactable());
    EXPECT_EQ(menu.armyButton->costLabel->Color(), menu.armyButton->red);
    EXPECT_EQ(info.CurrentCountAdsUpgrade(), 2);

    // Two presses while the video is up ask for one video; its reward raises the castle.
    NextVideoPays();
    Tap(*menu.castleButton);
    // Sent while the first video is still up; the button must not ask for another.
    Tap(*menu.castleButton);
    EXPECT_EQ(network.ShowRequests(), 1);
    Seconds(7);
    EXPECT_EQ(info.CastleLevel(), 1);
    EXPECT_EQ(Reported("give_free_castle").size(), 1u);
    // The upgrade's own refresh came before the next video was loaded; the next
    // refresh offers again. The castle offers coins now; gear and army take the offers.
    menu.UpdateUI();
    EXPECT_NE(Cost(*menu.castleButton), "FREE");
    EXPECT_EQ(Cost(*menu.gearButton), "FREE");
    EXPECT_EQ(Cost(*menu.armyButton), "FREE");

    NextVideoPays();
    Tap(*menu.gearButton);
    Seconds(7);
    EXPECT_EQ(info.GearLevel(), 1);
    // The count belongs to this menu, not to the stored state. At two it ends the offers here,
    // while the menu of the next scene starts over.
    EXPECT_EQ(menu.countWatchedAds, 2);
    menu.UpdateUI();
    EXPECT_EQ(FreeCount(), 0);

    // A new battle scene offers again.
    OpenBattle();
    EXPECT_EQ(FreeCount(), 2);
}

TEST_F(MenuScreen, AFreeOfferWhoseVideoIsCancelledGivesNothingAndTurnsToCoins) {
    OfferVideos();
    Store(5, 0);
    OpenBattle();
    NextVideoCancelled();
    Tap(*Menu().castleButton);
    Seconds(3);
    EXPECT_EQ(info.CastleLevel(), 0);
    EXPECT_EQ(Cost(*Menu().castleButton), "FREE");  // until the next refresh
    // The button no longer waits, although its label still offers the upgrade.
    EXPECT_FALSE(Menu().castleButton->WaitForAd());
    // The refresh is what withdraws the offer, and the castle is back to its price in coins.
    Menu().UpdateUI();
    EXPECT_NE(Cost(*Menu().castleButton), "FREE");
}

TEST_F(MenuScreen, CastleAndArmyAreDisabledAtTheirLimitsWhateverTheCoins) {
    OfferVideos();
    Store(6, 0);
    // Opened once just to read the castle count from the level; the menu has to be built again
    // after the limits are set.
    OpenBattle();
    const int castles = TheLevel().PlayerCastleCollection()->CastlesCount();
    // Castle levels count from zero, so the last of them is the count less one.
    info.SetCastleLevel(castles - 1);
    info.SetArmyLevel(200);  // more units than the castle has seats
    OpenBattle();
    UIMenuScreen& poor = Menu();
    // Not free either: the gear takes the only offer left.
    EXPECT_NE(Cost(*poor.castleButton), "FREE");
    EXPECT_NE(Cost(*poor.armyButton), "FREE");
    EXPECT_EQ(Cost(*poor.gearButton), "FREE");

    // With a million coins the price cannot be what disables the two buttons, only their limits.
    info.SetMoney(1000000);
    OpenBattle();
    UIMenuScreen& rich = Menu();
    for (UIMenuBuyButton* button : {rich.castleButton.Get(), rich.armyButton.Get()}) {
        EXPECT_FALSE(button->button->Interactable()) << button->Owner().Name();
        EXPECT_EQ(button->costLabel->Color(), button->red);
        // A tap on a disabled button must change neither levels nor coins, as checked after the
        // loop.
        Tap(*button);
    }
    EXPECT_EQ(info.CastleLevel(), castles - 1);
    EXPECT_EQ(info.ArmyLevel(), 200);
    EXPECT_EQ(info.Money(), 1000000);
    EXPECT_TRUE(rich.gearButton->button->Interactable());
}

TEST_F(MenuScreen, ArmyButtonTurnsOffOnceTheLastSeatIsTaken) {
    Store(0, 1000000);
    OpenBattle();
    UIMenuScreen& menu = Menu();
    int bought = 0;
    // The bound of 100 stops the loop should the button never turn off; the assertion below then
    // fails the test.
    while (menu.armyButton->button->Interactable() && bought < 100) {
        Tap(*menu.armyButton);
        ++bought;
    }
    const auto* player = TheLevel().GetPlayerController();
    ASSERT_LT(bought, 100);
    // Every seat of the castle has its unit, no more and no fewer. The army began at level 0, so
    // its level equals the number bought.
    EXPECT_EQ(player->Units().size(), player->Castle()->SpawnPoints().size());
    EXPECT_EQ(info.ArmyLevel(), bought);
}

TEST_F(MenuScreen, LevelBarColoursPassedCurrentAndAheadLevels) {
    OpenBattle();
    UILevelBar& bar = *Menu().levelBar;

    LevelType plain, gold;
    gold.Icon = "coin";
    gold.TypeIcon = "type_gold";
    gold.InnerCircleType = engine::Color(0.9f, 0.8f, 0.1f, 1);
    std::vector<LevelExample> levels(5);
    // Each level gets a colour of its own, so an entry painted with a neighbour's colour is
    // noticed.
    const std::vector<engine::Color> own = {{0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1},
                                           {0.3f, 0.3f, 0.3f, 1}, {0.4f, 0.4f, 0.4f, 1},
                                           {0.5f, 0.5f, 0.5f, 1}};
    LevelPack pack;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Only the fourth level is of the gold type. The pack and the levels hold pointers to
        // these locals.
        levels[i].Type = i == 3 ? &gold : &plain;
        levels[i].InnerCircleColor = own[i];
        pack.Levels.push_back(&levels[i]);
    }
    // The second argument counts from zero: at 2, entries 0 and 1 are passed, 2 is current, and 3
    // and 4 keep their own colours.
    bar.Setup(5, 2, pack);  // level 3 of 5
    Frames(1);

    ASSERT_EQ(bar.levels.size(), 5u);
    const std::vector<engine::Color> expected = {bar.passedLevelsColor, bar.passedLevelsColor,
                                                bar.currentLevelColor, own[3], own[4]};
    for (size_t i = 0; i < 5; ++i) {
        auto* entry = bar.levels[i]->GetComponent<UILevelExample>();
        EXPECT_EQ(entry->innerCircle->Color(), expected[i]) << "entry " << i + 1;
        // Only the gold type names an icon, so the icon object is off on the other four.
        EXPECT_EQ(entry->levelType->Owner().ActiveSelf(), i == 3) << "entry " << i + 1;
    }
    auto* goldEntry = bar.levels[3]->GetComponent<UILevelExample>();
    EXPECT_EQ(goldEntry->innerCircleType->Color(), gold.InnerCircleType);
    EXPECT_EQ(goldEntry->levelType->GetSprite(), &Pictures::Shared().Get("coin"));
    // The template keeps its own look; the row holds this call's entries only.
    EXPECT_EQ(bar.levelImagePrefab->innerCircle->Color(), engine::colors::WHITE);
    EXPECT_EQ(bar.levelsLine->ChildCount(), 5u);
}

// Every widget a player presses lies on the screen, none over another, on a tall
// phone and on a short one.
TEST_F(MenuScreen, ButtonsStayOnScreenAndApartOnSmallAndTallPhones) {
    for (auto [width, height] : {std::pair{540, 960}, std::pair{320, 480}}) {
        // The size is set before the scene opens, so the menu is laid out for it from the start.
        SetScreen(width, height);
        OpenBattle();
        std::vector<engine::Rect> pressed;
        for (auto* button : Menu().Owner().GetComponentsInChildren<engine::Button>()) {
            const engine::Rect r = engine::RectTransform::Of(button->Owner())->ScreenRect();
            EXPECT_GE(r.x, 0) << button->Owner().Name() << " at " << width << "x" << height;
            EXPECT_GE(r.y, 0) << button->Owner().Name();
            EXPECT_LE(r.Max().x, float(width)) << button->Owner().Name();
            EXPECT_LE(r.Max().y, float(height)) << button->Owner().Name();
            // Compared only with the buttons before it, which covers each pair once and never a
            // button with itself.
            for (const engine::Rect& other : pressed)
                EXPECT_FALSE(r.Overlaps(other)) << button->Owner().Name();
            pressed.push_back(r);
        }
        // Guards the checks above, which would pass unnoticed if no button were found.
        EXPECT_EQ(pressed.size(), 5u);  // three upgrades, Play and settings
    }
}

}  // namespace
