/*
 * Opens the battle interface's consent, chest, settings and rate-us popups from the events or
 * buttons that raise them, and watches the one blocker object they share. A typical test stores
 * its starting values, opens a battle, raises a popup, waits out the entrance and presses the
 * popup's own button. The controller holds each popup in a slot that becomes null after closing,
 * so slot and blocker are checked together: the blocker is on and beneath a popup while one is
 * open, and off after the last has gone. Values set before OpenBattle are what the new scene
 * starts from.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleInterfaceFixture.h"
#include "framework/PlayerInfo.h"
#include "framework/ads/AdvertisementManager.h"
#include "gameplay/DamageInfo.h"
#include "gameplay/start/ProposalManager.h"
#include "gameplay/targets/Chest.h"
#include "gameplay_ui/UIController.h"
#include "gameplay_ui/UIGameScreen.h"

namespace {

using namespace Bowsiege;
using gameplay_ui_tests::BattleInterfaceTest;

// The controller's popups opened the way the game opens them (the level's chest,
// the ad service, the rate-us timing, the menu's button) and closed with their
// own buttons.
class PopupSlots : public BattleInterfaceTest {
protected:
    engine::SceneObject& Blocker() { return *Controller().popupBlock; }
    bool BlockerOn() { return Blocker().ActiveSelf(); }
    // Drawn over the blocker: a later sibling under the controller.
    bool AboveBlocker(const engine::Component& popup) {
        // The two indices can be compared only because popup and blocker have the same parent. For
        // a popup nested deeper the number would say nothing about drawing order.
        return popup.GetTransform().GetSiblingIndex() > Blocker().GetTransform().GetSiblingIndex();
    }
    size_t ConsentPopupsInScene() {
        // Counts in the scene itself, not through the controller's slot, so a second popup that
        // the slot does not point to would still be found.
        return world.FindObjectsOfType<UIGDPRPopup>(true).size();
    }
    // The entrance (0.5 s at most) has played.
    void Settle() { Seconds(0.6); }
};

TEST_F(PopupSlots, TwoConsentRequestsOpenOnePopupWhoseAcceptClosesItAndTheBlocker) {
    OfferVideos();
    Store(0, 0);
    OpenBattle();
    EXPECT_FALSE(BlockerOn());

    // Both requests fall in the same frame. A guard that took effect only from the next frame
    // would let a second popup through.
    Vantrel::AdvertisementManager::ShowGDPR();
    Vantrel::AdvertisementManager::ShowGDPR();
    Frames(1);
    EXPECT_EQ(ConsentPopupsInScene(), 1u);
    UIGDPRPopup* popup = Controller().GdprPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(BlockerOn());
    EXPECT_TRUE(AboveBlocker(*popup));

    Settle();
    TapButtonNamed(*popup, "Accept");
    // The popup shrinks away before it is removed, so the slot is read only after the closing
    // animation has had time to end.
    Seconds(0.4);
    EXPECT_EQ(Controller().GdprPopup(), nullptr);
    EXPECT_EQ(ConsentPopupsInScene(), 0u);
    EXPECT_FALSE(BlockerOn());
    EXPECT_TRUE(Vantrel::AdvertisementManager::GDPRContest());

    // Asked again later (the settings' privacy button), it opens again.
    Vantrel::AdvertisementManager::ShowGDPR();
    // No frame runs between the request and this check: the slot is filled during the call. It
    // also shows that an earlier consent does not stop a later request from opening the popup.
    EXPECT_NE(Controller().GdprPopup(), nullptr);
}

TEST_F(PopupSlots, TheOpenedChestsPopupAddsOneBombMadeDurableAndRemovesTheChest) {
    framework_tests::TempFolder folder;
    {
        // This store replaces the fixture's until the end of the inner block. It goes in before
        // the bomb count is set, so that both the starting 2 and the claimed bomb are written to
        // the file.
        engine::PreferencesStore onDisk(folder.Path() / "prefs.db");
        engine::Preferences::Install(&onDisk);
        Store(2, 0);  // the first level with a chest
        Vantrel::AbilitiesInfo::Instance().SetBombCount(2);
        OpenBattle();
        TapButtonNamed(Menu(), "Play");
        Seconds(0.1);  // the level places the chest one physics step in
        // A Ref turns false when its object is destroyed, which the check after the claim depends
        // on. A plain pointer could not tell.
        engine::Ref<Chest> chest(TheLevel().GetChest());
        ASSERT_TRUE(chest);
        EXPECT_EQ(Controller().ChestPopup(), nullptr);

        // One hit far above the chest's health opens it, and the popup is in its slot as soon as
        // the call returns.
        chest->Damage(DamageInfo{1e6f, {}, engine::Vector3(0), engine::Vector3(0)});
        UIChestPopup* popup = Controller().ChestPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(BlockerOn());
        EXPECT_TRUE(AboveBlocker(*popup));
        // The level holds back turns for as long as the reward is unclaimed. The claim has to
        // release them, or the battle would stand still.
        EXPECT_TRUE(TheLevel().BlockTurns());
        Settle();
        EXPECT_EQ(Vantrel::AbilitiesInfo::Instance().BombCount(), 2);  // nothing until the claim

        TapButtonNamed(*popup, "Claim");
        Seconds(0.4);
        EXPECT_EQ(Controller().ChestPopup(), nullptr);
        EXPECT_FALSE(BlockerOn());
        EXPECT_FALSE(TheLevel().BlockTurns());
        EXPECT_EQ(Vantrel::AbilitiesInfo::Instance().BombCount(), 3);
        EXPECT_FALSE(chest);  // the opened chest has left the scene
        // The HUD's label has to follow the claim too: 2 held plus 1 from the chest gives "3"
        // without waiting for a new turn.
        auto* game = Shown<UIGameScreen>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->abilities->uiBombAbility->txtAbilityCount->GetText(), "3");

        // What a later run reads: the store is closed without another flush.
        engine::Preferences::Install(&store);
    }
    // The first store was destroyed at the end of the block, so this one can only see what reached
    // the file. The default of 0 differs from the expected 3, so a missing key fails the test as
    // well.
    engine::PreferencesStore reopened(folder.Path() / "prefs.db");
    EXPECT_EQ(reopened.GetInt(Vantrel::StoredKeys::BOMBS_ABILITY, 0), 3);
}

TEST_F(PopupSlots, TheMenusSettingsButtonOpensSettingsWhichCloseByThemselves) {
    Store(0, 0);
    OpenBattle();
    TapButtonNamed(Menu(), "Settings");
    UISettingsPopup* popup = Controller().SettingsPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(BlockerOn());
    EXPECT_TRUE(AboveBlocker(*popup));

    Settle();
    TapButtonNamed(*popup, "Close");
    Seconds(0.6);
    EXPECT_EQ(Controller().SettingsPopup(), nullptr);
    EXPECT_FALSE(BlockerOn());
    // The settings lie over the menu without replacing it, so the menu is still the shown screen
    // afterwards.
    EXPECT_NE(Shown<UIMenuScreen>(), nullptr);
}

TEST_F(PopupSlots, TheSettingsPrivacyButtonHandsTheBlockerToTheConsentPopup) {
    OfferVideos();
    Store(0, 0);
    OpenBattle();
    TapButtonNamed(Menu(), "Settings");
    Settle();
    TapButtonNamed(*Controller().SettingsPopup(), "Privacy");
    // The consent popup opens while the settings are still shrinking, so for a moment two popups
    // use the one blocker.
    UIGDPRPopup* consent = Controller().GdprPopup();
    ASSERT_NE(consent, nullptr);
    Seconds(0.3);  // the settings have shrunk away
    EXPECT_EQ(Controller().SettingsPopup(), nullptr);
    // The settings finish closing after the consent popup has opened. If that close switched the
    // blocker off without looking for another open popup, the consent popup would be left without
    // it.
    EXPECT_TRUE(BlockerOn());
    EXPECT_TRUE(AboveBlocker(*consent));

    Settle();
    TapButtonNamed(*consent, "Accept");
    Seconds(0.4);
    EXPECT_EQ(Controller().GdprPopup(), nullptr);
    EXPECT_FALSE(BlockerOn());
}

TEST_F(PopupSlots, TheBlockerStaysUnderThePopupStillOpenWhenAnotherCloses) {
    Store(0, 0);
    OpenBattle();
    TapButtonNamed(Menu(), "Settings");
    // Raising the event directly skips the rate-us timing and puts a second popup up while the
    // settings are still open.
    Vantrel::ProposalManager::Instance()->OnRateUsRequested.Raise();
    UIRateUsPopup* rateUs = Controller().RateUsPopup();
    ASSERT_NE(rateUs, nullptr);
    Settle();

    TapButtonNamed(*rateUs, "Close");
    Seconds(0.6);
    EXPECT_EQ(Controller().RateUsPopup(), nullptr);
    UISettingsPopup* settings = Controller().SettingsPopup();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(BlockerOn());
    // Wherever the blocker lay while both were open, it must now be below the settings. Above them
    // it would catch the press on Close, and the last check would fail.
    EXPECT_TRUE(AboveBlocker(*settings));  // and so it still takes presses

    TapButtonNamed(*settings, "Close");
    Seconds(0.6);
    EXPECT_FALSE(BlockerOn());
}

TEST_F(PopupSlots, AReloadedBattleSceneLeavesTheAdServiceOneConsentListener) {
    OfferVideos();
    // The ad service outlives the battle scenes, so one reference serves across the reloads.
    auto& ads = *Vantrel::AdvertisementManager::Instance();
    Store(0, 0);
    OpenBattle();
    EXPECT_EQ(ads.OnGDPRRequested.Count(), 1u);
    OpenBattle();
    OpenBattle();
    // Each new controller adds a listener and the one it replaces must take its own away. Without
    // that, three openings would leave a count of 3.
    EXPECT_EQ(ads.OnGDPRRequested.Count(), 1u);
    ads.RequestGDPRPopup();  // reaches only the live controller
    EXPECT_NE(Controller().GdprPopup(), nullptr);
}

}  // namespace
