/*
 * Sends escape key events and pointer drags to the real battle interface and checks what one back
 * press does in each state: close the top popup, pause or resume, act as an end screen's button,
 * or raise the quit question. A test stores its state first, then opens the battle, and only then
 * presses. PressEscape runs a single frame, so checks right after it see the immediate response,
 * while Settle waits until a popup's animation has played. The time scale is shared by the whole
 * process and is put back after each test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BattleInterfaceFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/BackNavigation.h"
#include "framework/PlayerInfo.h"
#include "framework/ads/AdvertisementManager.h"
#include "gameplay/DamageInfo.h"
#include "gameplay/side/PlayerController.h"
#include "gameplay/start/ProposalManager.h"
#include "gameplay/targets/Chest.h"
#include "gameplay_ui/UIGameScreen.h"
#include "gameplay_ui/UILoseScreen.h"
#include "gameplay_ui/UIWinScreen.h"

namespace {

using namespace Bowsiege;
using gameplay_ui_tests::BattleInterfaceTest;

// The back key pressed as the window delivers it, over the real battle scene
// and its interface.
class BackKey : public BattleInterfaceTest {
protected:
    // Borrowed from the world and set in SetUp; the tests only ask it whether the quit question is
    // open.
    engine::BackNavigation* navigation = nullptr;

    void SetUp() override {
        BattleInterfaceTest::SetUp();
        navigation = &world.System<engine::BackNavigation>();
    }
    // The time scale is static and would carry over into the next test; the pausing test, for one,
    // resumes to 0.5 rather than 1.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        BattleInterfaceTest::TearDown();
    }
    // Key down and key up both arrive before the one frame that follows, so a press is over by the
    // time the frame handles it. The event is reused for the release, which keeps the same key
    // code.
    void PressEscape() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        input->HandleEvent(e);
        e.type = SDL_KEYUP;
        input->HandleEvent(e);
        Frames(1);
    }
    // The entrance or the exit of a popup has played (in real time or scaled 1).
    void Settle() { Seconds(0.6); }
    void PlayToFirstTurn() {
        TapButtonNamed(Menu(), "Play");
        Seconds(4);  // the camera's sweep
        ASSERT_TRUE(TheLevel().GetPlayerController()->Enabled());
    }
    // A finger pulled down-left from the middle of the screen, as a player aims.
    engine::Vector2 BeginAim() {
        // The centre of the fixture's 1080 by 1920 screen. It is returned so that PullAndRelease
        // measures its pull from the point the finger went down on.
        const engine::Vector2 start(540, 960);
        input->PointerDown(0, start);
        Frames(1);
        return start;
    }
    // Expects a finger already down at `start`; it only moves and lifts it.
    void PullAndRelease(engine::Vector2 start) {
        // The pull is 650 pixels at 38 degrees, about 512 left and 400 down, so from (540, 960) it
        // ends near (28, 560), still on the screen.
        const float a = glm::radians(38.0f);
        const engine::Vector2 pull = engine::Vector2(-std::cos(a), -std::sin(a)) * 650.0f;
        // Twenty moves of 32.5 pixels, one a frame, make a drag spread over time rather than a
        // single jump.
        for (int i = 1; i <= 20; ++i) {
            input->PointerMove(0, start + pull * (float(i) / 20));
            Frames(1);
        }
        input->PointerUp(0, start + pull);
        Frames(1);
    }
    engine::Scene* ActiveScene() { return &world.ActiveScene(); }
};

TEST_F(BackKey, ClosesTheTopPopupThenTheNextThenAsksToQuit) {
    Store(0, 0);
    OpenBattle();
    TapButtonNamed(Menu(), "Settings");
    // Raised after the settings are open, so the rate-us popup lies on top and must be the first
    // to go.
    Vantrel::ProposalManager::Instance()->OnRateUsRequested.Raise();
    ASSERT_NE(Controller().RateUsPopup(), nullptr);
    Settle();

    PressEscape();
    Settle();
    EXPECT_EQ(Controller().RateUsPopup(), nullptr);
    EXPECT_EQ(info.RateUsUsed(), 0);  // closed, not rated: asked again later
    ASSERT_NE(Controller().SettingsPopup(), nullptr);
    // The block stays up as long as one popup is left, and goes down with the last.
    EXPECT_TRUE(Controller().popupBlock->ActiveSelf());
    EXPECT_FALSE(navigation->QuitQuestionOpen());

    PressEscape();
    Settle();
    EXPECT_EQ(Controller().SettingsPopup(), nullptr);
    EXPECT_FALSE(Controller().popupBlock->ActiveSelf());
    EXPECT_FALSE(navigation->QuitQuestionOpen());
    EXPECT_FALSE(Vantrel::AdvertisementManager::GDPRContest());  // not the privacy button

    PressEscape();  // on the bare menu
    EXPECT_TRUE(navigation->QuitQuestionOpen());
    EXPECT_FALSE(world.QuitRequested());
    EXPECT_NE(Shown<UIMenuScreen>(), nullptr);
}

// The second press comes one frame after the first, well inside the 0.6 seconds Settle allows for
// an exit. It must count for the settings, not be swallowed by the popup that is already leaving.
TEST_F(BackKey, AClosingPopupLeavesTheNextBackToThePopupUnderIt) {
    Store(0, 0);
    OpenBattle();
    TapButtonNamed(Menu(), "Settings");
    Vantrel::ProposalManager::Instance()->OnRateUsRequested.Raise();
    Settle();
    PressEscape();
    PressEscape();  // while the rate-us popup still shrinks
    Settle();
    EXPECT_EQ(Controller().RateUsPopup(), nullptr);
    EXPECT_EQ(Controller().SettingsPopup(), nullptr);
    EXPECT_FALSE(navigation->QuitQuestionOpen());
}

TEST_F(BackKey, TheConsentQuestionStaysOpenUntilAnswered) {
    OfferVideos();
    Store(0, 0);
    OpenBattle();
    Vantrel::AdvertisementManager::ShowGDPR();
    Settle();
    ASSERT_NE(Controller().GdprPopup(), nullptr);

    // Two presses, so that a back the first one might have let through to the menu would show as
    // well.
    PressEscape();
    PressEscape();
    Settle();
    EXPECT_NE(Controller().GdprPopup(), nullptr);
    EXPECT_FALSE(Controller().GdprPopup()->Closing());
    EXPECT_FALSE(navigation->QuitQuestionOpen());  // the menu under it heard nothing
    EXPECT_FALSE(Vantrel::AdvertisementManager::GDPRContest());

    TapButtonNamed(*Controller().GdprPopup(), "Accept");
    Settle();
    EXPECT_EQ(Controller().GdprPopup(), nullptr);
    // With the question answered and its popup gone, back reaches the menu again.
    PressEscape();
    EXPECT_TRUE(navigation->QuitQuestionOpen());
}

TEST_F(BackKey, OnTheChestPopupClaimsTheRewardAndFreesTheTurns) {
    Store(2, 0);  // the first level with a chest
    Vantrel::AbilitiesInfo::Instance().SetBombCount(2);
    OpenBattle();
    TapButtonNamed(Menu(), "Play");
    Seconds(0.1);  // the chest is placed one physics step in
    ASSERT_NE(TheLevel().GetChest(), nullptr);
    // One huge blow is meant to finish the chest, and the popup is expected at once, with no frame
    // in between.
    TheLevel().GetChest()->Damage(DamageInfo{1e6f, {}, engine::Vector3(0), engine::Vector3(0)});
    ASSERT_NE(Controller().ChestPopup(), nullptr);
    Settle();

    PressEscape();
    Settle();
    EXPECT_EQ(Controller().ChestPopup(), nullptr);
    // Two bombs were held before, and back pays out the chest's one: 2 + 1 = 3.
    EXPECT_EQ(Vantrel::AbilitiesInfo::Instance().BombCount(), 3);
    EXPECT_FALSE(TheLevel().BlockTurns());
    EXPECT_EQ(Controller().PausePopup(), nullptr);  // the game screen under it heard nothing
}

TEST_F(BackKey, OnTheBombOfferTurnsItDownAndFreesTheTurns) {
    Store(3, 0);
    OpenBattle();
    TapButtonNamed(Menu(), "Play");
    // Set only if the offer is taken. The callback holds it by reference, and the popup is gone
    // before the test ends.
    bool claimed = false;
    Controller().ShowBombPopup([&] { claimed = true; });
    ASSERT_NE(Controller().BombPopup(), nullptr);
    EXPECT_TRUE(TheLevel().BlockTurns());
    Settle();

    PressEscape();
    Settle();
    EXPECT_EQ(Controller().BombPopup(), nullptr);
    EXPECT_FALSE(claimed);
    EXPECT_FALSE(TheLevel().BlockTurns());
    EXPECT_EQ(Controller().PausePopup(), nullptr);
}

TEST_F(BackKey, DuringTheBattlePausesUntilBackAgainAndGivesBackTheTimeScaleItFound) {
    Store(3, 0);
    OpenBattle();
    PlayToFirstTurn();
    PlayerController& player = *TheLevel().GetPlayerController();
    int aims = 0, shots = 0;
    player.OnStartAim += [&] { ++aims; };
    player.OnShoot += [&](BarragePtr) { ++shots; };
    // Half speed rather than 1, so that a resume which simply wrote 1 would fail the check below.
    engine::Time::SetTimeScale(0.5f);

    PressEscape();
    UIPausePopup* pause = Controller().PausePopup();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Controller().popupBlock->ActiveSelf());
    Seconds(1);
    EXPECT_TRUE(pause->Owner().ActiveInHierarchy());
    // Pausing does not use the turn block that the chest and bomb popups use; the stopped time and
    // the popup hold the battle.
    EXPECT_FALSE(TheLevel().BlockTurns());
    // A complete aiming gesture under the pause must not even start an aim.
    PullAndRelease(BeginAim());
    EXPECT_EQ(aims, 0);
    EXPECT_EQ(shots, 0);

    PressEscape();
    // The scale returns in the frame of the press, before the popup has finished its exit.
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    Settle();
    EXPECT_EQ(Controller().PausePopup(), nullptr);
    EXPECT_FALSE(Controller().popupBlock->ActiveSelf());
    EXPECT_FALSE(TheLevel().BlockTurns());

    // The same gesture now gives one aim and one shot, which shows that the zeros above came from
    // the pause and not from a pull too weak to count.
    PullAndRelease(BeginAim());
    EXPECT_EQ(aims, 1);
    EXPECT_EQ(shots, 1);
}

TEST_F(BackKey, APausedSlowMotionEasesOnFromWhereItStoodOnceResumed) {
    Store(3, 0);
    OpenBattle();
    PlayToFirstTurn();
    TheLevel().SlowMotion(1);
    Frames(3);
    const float before = engine::Time::TimeScale();
    ASSERT_LT(before, 0.1f);

    PressEscape();
    Seconds(2);  // longer than the slow motion's real-time ramp
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    PressEscape();  // resumed, and the ramp has taken one more frame
    // The window is narrow on both sides: from 0.05, say, the scale must land in 0.05 to 0.06.
    // Lower would mean the ramp began again, higher that the two paused seconds were counted.
    EXPECT_GE(engine::Time::TimeScale(), before);
    EXPECT_LT(engine::Time::TimeScale(), before + 0.01f);
    // Enough for the rest of the ramp to play out to full speed.
    Seconds(1.5);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(BackKey, TheResumeButtonResumesAsBackDoes) {
    Store(3, 0);
    OpenBattle();
    PlayToFirstTurn();
    PressEscape();
    ASSERT_NE(Controller().PausePopup(), nullptr);
    Settle();
    TapButtonNamed(*Controller().PausePopup(), "Resume");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Settle();
    EXPECT_EQ(Controller().PausePopup(), nullptr);
}

TEST_F(BackKey, AnAimBegunBeforeThePauseAndReleasedDuringItLoosesNothing) {
    Store(3, 0);
    OpenBattle();
    PlayToFirstTurn();
    PlayerController& player = *TheLevel().GetPlayerController();
    int shots = 0;
    player.OnShoot += [&](BarragePtr) { ++shots; };

    const engine::Vector2 start = BeginAim();
    input->PointerMove(0, start + engine::Vector2(-20, -20));  // the drag has begun
    Frames(1);
    PressEscape();
    // No new touch here: the finger held since before the pause goes on with its drag and is
    // lifted while paused.
    PullAndRelease(start);
    // Resuming must not let the shot out late, so the count is read only after this.
    PressEscape();
    Settle();
    EXPECT_EQ(shots, 0);
}

TEST_F(BackKey, OnTheEndScreensActsAsTheirButton) {
    struct Case {
        const char* name;
        void (*end)();
        // The stored level index expected after the press: from 3, a loss stays on 3 and a win
        // moves to 4.
        int levelAfter;
    };
    for (const Case c : {Case{"lose retries", &Level::DebugLose, 3},
                         Case{"win continues", &Level::DebugWin, 4}}) {
        SCOPED_TRACE(c.name);
        Store(3, 0);
        OpenBattle();
        TapButtonNamed(Menu(), "Play");
        Frames(1);
        c.end();
        Frames(1);
        // Without an end screen the press would pause or ask to quit, and the checks below would
        // mislead.
        ASSERT_TRUE(Shown<UILoseScreen>() || Shown<UIWinScreen>());
        const engine::Scene* before = ActiveScene();

        PressEscape();
        // One more frame after the press, for the new scene to bring up its menu.
        Frames(1);
        EXPECT_NE(ActiveScene(), before);  // a fresh battle scene
        EXPECT_NE(Shown<UIMenuScreen>(), nullptr);
        EXPECT_EQ(engine::Preferences::GetInt(Vantrel::StoredKeys::CURRENT_LEVEL, 0), c.levelAfter);
        EXPECT_FALSE(navigation->QuitQuestionOpen());
    }
}

}  // namespace
