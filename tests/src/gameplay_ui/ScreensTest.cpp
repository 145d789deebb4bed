/*
 * Walks the interface from the menu through a battle to the win and lose screens, checking what
 * the buttons pay and where they lead. Play and WinKilling bring the level to the wanted screen,
 * after which a scripted ad network lets a video run its course or end early. A change in the
 * active scene's address shows that the next battle was loaded. The time scale is shared by the
 * whole process: WinKilling sets it to 0 while the interface and ads go on in real time, and
 * TearDown puts it back to 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleInterfaceFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "gameplay/DamageInfo.h"
#include "gameplay/battle/Unit.h"
#include "gameplay_ui/UIGameScreen.h"
#include "gameplay_ui/UILoseScreen.h"
#include "gameplay_ui/UIWinScreen.h"

namespace {

using namespace Bowsiege;
using gameplay_ui_tests::BattleInterfaceTest;

class Screens : public BattleInterfaceTest {
protected:
    void Play() {
        TapButtonNamed(Menu(), "Play");
        Frames(1);
    }
    // Kills this many enemy units (5 coins each) and then ends the battle as won.
    void WinKilling(int kills) {
        Play();
        auto* enemy = TheLevel().GetAIController();
        // At least one enemy has to outlive the kills, so that front() has a unit to return and
        // the battle ends through DebugWin, not by itself.
        ASSERT_GT(int(enemy->Units().size()), kills);
        // Taking front() each time works because a killed unit leaves the list at once. If it
        // stayed, the same body would be hit again and fewer coins earned.
        for (int i = 0; i < kills; ++i)
            enemy->Units().front()->Damage(DamageInfo{1e6f, {}, engine::Vector3(0), engine::Vector3(0)});
        // Frozen, so that no falling body kills more while the test counts coins; the
        // interface and the ad network run in real time.
        engine::Time::SetTimeScale(0);
        Level::DebugWin();
        Frames(1);
        ASSERT_NE(Shown<UIWinScreen>(), nullptr);
        Seconds(2);  // the buttons have popped in
    }
    // Requires the win screen to be showing, since the pointer is not tested. WinKilling asserts
    // that before it returns.
    UIWinScreen& Win() { return *Shown<UIWinScreen>(); }
    engine::Scene* scene() { return &world.ActiveScene(); }
    void TearDown() override {
        // Time goes back to normal before the base class takes the scene down, and no later test
        // starts frozen.
        engine::Time::SetTimeScale(1);
        BattleInterfaceTest::TearDown();
    }
};

TEST_F(Screens, FollowTheLevelFromMenuToBattleToDefeatAndBack) {
    OpenBattle();
    EXPECT_NE(Shown<UIMenuScreen>(), nullptr);
    EXPECT_FALSE(Controller().popupBlock->ActiveSelf());

    Play();
    EXPECT_TRUE(TheLevel().LevelStarted());
    EXPECT_NE(Shown<UIGameScreen>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<UIMenuScreen>(true), nullptr);  // the menu is gone

    Level::DebugLose();
    Frames(1);
    UILoseScreen* lose = Shown<UILoseScreen>();
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(world.FindObjectOfType<UIGameScreen>(true), nullptr);

    Seconds(2);  // the lose panel has brought its button in
    // Kept for comparison only and never dereferenced, because the old scene may be gone by then.
    const engine::Scene* before = scene();
    TapButtonNamed(*lose, "Button Continue");
    Frames(1);
    EXPECT_NE(scene(), before);  // a fresh battle scene, with a fresh menu
    EXPECT_NE(Shown<UIMenuScreen>(), nullptr);
    // A defeat leaves the stored level at 0, so the same battle is played again. A win from the
    // same start stores 1.
    EXPECT_EQ(engine::Preferences::GetInt(Vantrel::StoredKeys::CURRENT_LEVEL, 0), 0);
}

TEST_F(Screens, WinScreenWithoutAVideoOffersOnlyContinue) {
    OpenBattle();
    WinKilling(0);
    // No video was offered before the battle opened, so the screen picks the group with the plain
    // Continue button.
    EXPECT_TRUE(Win().defaultGroup->ActiveSelf());
    EXPECT_FALSE(Win().doubleRewardGroup->ActiveSelf());
    const engine::Scene* before = scene();
    TapButtonNamed(Win(), "Button Continue");
    Frames(1);
    EXPECT_NE(scene(), before);
    EXPECT_EQ(engine::Preferences::GetInt(Vantrel::StoredKeys::CURRENT_LEVEL, 0), 1);
}

TEST_F(Screens, DoubleRewardPaysTheBattlesCoinsOnceMoreForAWatchedVideo) {
    OfferVideos();
    OpenBattle();
    WinKilling(7);
    EXPECT_FALSE(Win().defaultGroup->ActiveSelf());
    EXPECT_TRUE(Win().doubleRewardGroup->ActiveSelf());
    // Seven kills at 5 coins earn 35, and the label shows the doubled sum, 70. The video itself
    // adds just the other 35, since the battle's own coins are already in the purse.
    EXPECT_EQ(Win().doubleButtonCountLabel->GetText(), "+70");
    const int afterBattle = info.Money();

    // The second number is the moment the ad is clicked, with -1 for no click, and the third is
    // the second at which the video closes. Six seconds is long enough to earn the reward.
    network.videoScript.push_back({false, -1, 6, false});
    const engine::Scene* before = scene();
    TapButtonNamed(Win(), "Button Ad X2");
    // A double press must count once. A second request would show the video again and could pay
    // twice.
    TapButtonNamed(Win(), "Button Ad X2");
    TapButtonNamed(*Win().doubleRewardGroup, "Button Ad Continue");  // ignored while the video is up
    EXPECT_EQ(network.ShowRequests(), 1);
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(Reported("give_x2_result").size(), 1u);

    // One second more than the video lasts, which leaves time for the payment and the scene
    // change.
    Seconds(7);
    EXPECT_EQ(info.Money(), afterBattle + 35);
    EXPECT_NE(scene(), before);  // on to the next level
}

TEST_F(Screens, DoubleRewardAfterAClickOnTheVideoStillPaysOnce) {
    OfferVideos();
    OpenBattle();
    WinKilling(7);
    const int afterBattle = info.Money();
    network.videoScript.push_back({false, 1, 6, false});  // the call to action pressed at 1 s
    TapButtonNamed(Win(), "Button Ad X2");
    // Both the click at 1 s and the close at 6 s have passed by now. The sum of 35, not 70, shows
    // that the two together pay once.
    Seconds(8);
    EXPECT_EQ(info.Money(), afterBattle + 35);
    EXPECT_EQ(network.ShowRequests(), 1);
}

TEST_F(Screens, ACancelledVideoPaysNothingAndFreesTheButtonsHalfASecondLater) {
    OfferVideos();
    OpenBattle();
    WinKilling(7);
    const int afterBattle = info.Money();
    const engine::Scene* before = scene();
    network.videoScript.push_back({false, -1, 1, false});
    TapButtonNamed(Win(), "Button Ad X2");
    Seconds(1.2);  // closed at 1 s, before the countdown ends
    EXPECT_EQ(info.Money(), afterBattle);
    EXPECT_EQ(scene(), before);
    // The 0.5 s after the answer run on game time.
    engine::Time::SetTimeScale(1);
    Frames(1);
    // WinKilling froze game time, so the half second has only just begun, and after one frame the
    // buttons are still locked. That is why the Continue press below changes nothing.
    EXPECT_TRUE(Win().WaitForAd());
    TapButtonNamed(*Win().doubleRewardGroup, "Button Ad Continue");
    EXPECT_EQ(scene(), before);
    Seconds(0.5);
    EXPECT_FALSE(Win().WaitForAd());
    TapButtonNamed(*Win().doubleRewardGroup, "Button Ad Continue");
    Frames(1);
    EXPECT_NE(scene(), before);
}

TEST_F(Screens, AHiddenInterfaceStaysHiddenInTheNextBattleScene) {
    OpenBattle();
    // Looks the controller up anew on each call, because OpenBattle replaces it and a stored
    // CanvasGroup would belong to the old scene.
    auto alpha = [this] { return Controller().Owner().GetComponent<engine::CanvasGroup>()->Alpha(); };
    EXPECT_EQ(alpha(), 1.0f);
    UIController::DebugSwitchInterface();
    EXPECT_EQ(alpha(), 0.0f);
    // The hidden state is kept in a static flag, not in the scene, so the new controller starts at
    // alpha 0 too.
    OpenBattle();
    EXPECT_EQ(alpha(), 0.0f);
    // Switching back also matters for later tests, which would otherwise inherit the hidden
    // interface.
    UIController::DebugSwitchInterface();
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_TRUE(UIController::uiActive);
}

TEST_F(Screens, DebugMoneyAddsAThousandAndRefreshesTheMenu) {
    Store(0, 20);
    OpenBattle();
    UIController::DebugMoney();
    EXPECT_EQ(info.Money(), 1020);
    // The label is read without running a frame, so the debug call refreshes the menu itself: 20 +
    // 1000 gives "1020".
    EXPECT_EQ(Menu().moneyLabel->GetText(), "1020");
}

}  // namespace
