#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLook.h"
#include "framework/ads/RewardedVideoOverlay.h"

using namespace Vantrel;
using ads_tests::AdsTest;
using ads_tests::SDK_KEY;
using ads_tests::UNIT;

namespace {

// Every notice the network raises, in order, by name.
class NetworkNotices : public AdsTest {
protected:
    // Filled by handlers in the order of arrival; LoadOne clears it so that a test sees just the
    // notices of its show.
    std::vector<std::string> notices;
    // Empty until the network reports its start, then the configuration it reported.
    std::optional<SdkConfiguration> started;

    void SetUp() override {
        AdsTest::SetUp();
        network.OnSdkInitialized += [this](const SdkConfiguration& c) { started = c; };
        // Attaches one handler per notice and also checks the ad unit passed along. The name is
        // kept as a pointer, which is fine for string literals because they live as long as the
        // program.
        auto record = [this](IAdSdk::RewardedNotice& notice, const char* name) {
            notice += [this, name](const std::string& unit, const AdDetails&) {
                EXPECT_EQ(unit, UNIT);
                notices.push_back(name);
            };
        };
        record(network.OnRewardedAdLoaded, "loaded");
        record(network.OnRewardedAdLoadFailed, "load failed");
        record(network.OnRewardedAdDisplayed, "displayed");
        record(network.OnRewardedAdFailedToDisplay, "failed to display");
        record(network.OnRewardedAdClicked, "clicked");
        record(network.OnRewardedAdHidden, "hidden");
        record(network.OnRewardedAdReceivedReward, "reward");
        record(network.OnRewardedAdRevenuePaid, "revenue");
    }
    void Start() {
        // The key has to be set before the start, since initialization without one ends in an
        // error.
        network.SetSdkKey(SDK_KEY);
        network.SetUserId("USER_ID");
        network.InitializeSdk();
    }
    // Needs a load time of zero to finish in one frame. The ASSERT leaves only this helper, so the
    // calling test continues even when the load failed.
    void LoadOne() {
        network.LoadRewardedAd(UNIT);
        Frames(1);
        ASSERT_TRUE(network.IsRewardedAdReady(UNIT));
        notices.clear();
    }
};

}  // namespace

TEST_F(NetworkNotices, StartsAfterItsDelayAndReportsTheConsentDialogState) {
    network.config.initSeconds = 0.5;
    network.config.consentDialogState = ConsentDialogState::DoesNotApply;
    engine::LogCapture log;
    Start();
    EXPECT_FALSE(started) << "the start is reported later, never from inside the call";
    // 0.45 s is just short of the delay of 0.5 s, and the next step brings the total to 0.55 s.
    Seconds(0.45);
    EXPECT_FALSE(started);
    Seconds(0.1);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->consentDialogState, ConsentDialogState::DoesNotApply);
    EXPECT_TRUE(network.Initialized());
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.text.find(ads_tests::KEY_MARK), std::string::npos) << entry.text;
}

TEST_F(NetworkNotices, WithoutAKeyItNeverStarts) {
    engine::LogCapture log;
    network.SetSdkKey("");
    network.InitializeSdk();
    // The fixture's start delay is zero, so two seconds are ample time for a start that must not
    // happen.
    Seconds(2);
    EXPECT_FALSE(started);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no SDK key was given"), 1u);
}

TEST_F(NetworkNotices, TheConsentDialogStateComesFromTheSettings) {
    const std::pair<const char*, ConsentDialogState> cases[] = {
        {"unknown", ConsentDialogState::Unknown},
        {"applies", ConsentDialogState::Applies},
        {"doesNotApply", ConsentDialogState::DoesNotApply},
    };
    // The settings are global, so the current ones are kept and put back after the last case.
    engine::Settings previous = engine::Settings::Current();
    for (auto [text, state] : cases) {
        SCOPED_TRACE(text);
        // The lookup function answers for one variable and returns nothing for the others, so
        // those keep the values from the file whatever the machine's environment holds.
        engine::Settings::Install(
            engine::Settings::Load(BOWSIEGE_SOURCE_DIR "/content/settings.json",
                                   [text](std::string_view name) -> std::optional<std::string> {
                                       if (name == "BOWSIEGE_AD_CONSENT_DIALOG")
                                           return std::string(text);
                                       return std::nullopt;
                                   }));
        // Built after the settings are installed, because a new network takes its dialog state
        // from them.
        LocalAdNetwork fresh(world);
        EXPECT_EQ(fresh.config.consentDialogState, state);
    }
    engine::Settings::Install(previous);
}

TEST_F(NetworkNotices, LoadsFollowTheScriptThenTheFillRate) {
    network.config.loadSeconds = 1;
    // Used up in order: the first load fails and the second fills. The loads further down find it
    // empty and go by the fill rate.
    network.loadScript = {false, true};
    network.LoadRewardedAd(UNIT);
    Seconds(0.9);
    EXPECT_TRUE(notices.empty()) << "a load takes its time";
    Seconds(0.2);
    EXPECT_EQ(notices, std::vector<std::string>{"load failed"});
    EXPECT_FALSE(network.IsRewardedAdReady(UNIT));
    network.LoadRewardedAd(UNIT);
    Seconds(1.1);
    EXPECT_EQ(notices.back(), "loaded");
    EXPECT_TRUE(network.IsRewardedAdReady(UNIT));
    // Readiness belongs to one unit; a video loaded for another does not count.
    EXPECT_FALSE(network.IsRewardedAdReady("ffffffffffffffff"));

    network.config.loadSeconds = 0;
    // At 0 and 1 the outcome is certain, so these two rates can be checked exactly.
    for (float rate : {0.0f, 1.0f}) {
        network.config.fillRate = rate;
        notices.clear();
        // Twenty requests in a single frame each get a notice of their own, even when a video for
        // the unit is already there.
        for (int i = 0; i < 20; ++i) network.LoadRewardedAd(UNIT);
        Frames(1);
        EXPECT_EQ(notices, std::vector<std::string>(20, rate > 0 ? "loaded" : "load failed"));
    }
}

TEST_F(NetworkNotices, AFillRateFillsItsShareOfLoads) {
    network.config.fillRate = 0.3f;
    network.config.seed = 7;
    int filled = 0;
    network.OnRewardedAdLoaded += [&](const std::string&, const AdDetails&) { ++filled; };
    for (int i = 0; i < 1000; ++i) network.LoadRewardedAd(UNIT);
    Frames(1);
    // 1000 loads at 0.3 should fill about 300. The standard deviation is about 14.5, so a margin
    // of 60 is roughly four of them.
    EXPECT_NEAR(filled, 300, 60);
}

TEST_F(NetworkNotices, AVideoPlaysOutAsScripted) {
    // Holds the complete sequence expected, so an additional notice fails the case too. A click at
    // 5.2 s with a close at 6 s falls after the 5-second reward, which gives reward, clicked,
    // hidden.
    struct Case {
        const char* name;
        LocalAdNetwork::VideoPlay play;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"watched, closed after the countdown",
         {false, -1, 5.5, false},
         {"displayed", "revenue", "reward", "hidden"}},
        {"closed early", {false, -1, 2, false}, {"displayed", "revenue", "hidden"}},
        {"clicked, then watched",
         {false, 1, 6, false},
         {"displayed", "revenue", "clicked", "reward", "hidden"}},
        {"watched, then clicked on the end card",
         {false, 5.2, 6, false},
         {"displayed", "revenue", "reward", "clicked", "hidden"}},
        {"the reward notice comes after the close",
         {false, -1, 5.5, true},
         {"displayed", "revenue", "hidden", "reward"}},
        {"closed early with a late reward owes nothing",
         {false, -1, 2, true},
         {"displayed", "revenue", "hidden"}},
        {"fails to display", {true, -1, -1, false}, {"failed to display"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, because showing a video uses it up.
        LoadOne();
        network.videoScript = {c.play};
        network.ShowRewardedAd(UNIT);
        EXPECT_FALSE(network.IsRewardedAdReady(UNIT)) << "a shown video is used up";
        // Longer than the latest close, at 6 s, so the video is gone before the next round.
        Seconds(7);
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(network.Video(), nullptr);
    }
}

TEST_F(NetworkNotices, ShowingWithoutALoadedVideoOrOverAnotherFailsToDisplay) {
    network.ShowRewardedAd(UNIT);
    Frames(1);
    EXPECT_EQ(notices, std::vector<std::string>{"failed to display"});

    LoadOne();
    network.ShowRewardedAd(UNIT);
    // Loads a second video while the first one plays. The failure below is then due to the
    // occupied screen and not to a missing video.
    network.LoadRewardedAd(UNIT);
    Frames(1);
    notices.clear();
    network.ShowRewardedAd(UNIT);
    Frames(1);
    EXPECT_EQ(notices, std::vector<std::string>{"failed to display"});
    ASSERT_NE(network.Video(), nullptr) << "the video on screen plays on";
    EXPECT_EQ(network.Video()->CurrentPhase(), LocalRewardedVideo::Phase::Playing);
}

TEST_F(NetworkNotices, AVideoLeftAloneWaitsForItsCloseButton) {
    LoadOne();
    // No script is set, so nothing closes the video by itself.
    network.ShowRewardedAd(UNIT);
    // Far beyond the 5-second countdown: the reward has been granted, but there is no hidden
    // notice until the button is pressed.
    Seconds(30);
    ASSERT_NE(network.Video(), nullptr);
    EXPECT_EQ(network.Video()->CurrentPhase(), LocalRewardedVideo::Phase::Ended);
    EXPECT_EQ(notices, (std::vector<std::string>{"displayed", "revenue", "reward"}));
    network.Video()->PressClose();
    Frames(1);
    EXPECT_EQ(notices.back(), "hidden");
    EXPECT_EQ(network.Video(), nullptr);
}

TEST_F(NetworkNotices, TheCountdownRunsOnRealTime) {
    LoadOne();
    engine::Time::SetTimeScale(0.02f);
    network.ShowRewardedAd(UNIT);
    // At a time scale of 0.02 these 5.1 s move the scaled clock by only about 0.1 s. The reward
    // can come only if the countdown ignores the scale.
    Seconds(5.1);
    EXPECT_EQ(notices.back(), "reward");
}

TEST(LocalVideo, CountsDownWholeSecondsAndGrantsTheRewardOnce) {
    int rewards = 0, clicks = 0, closes = 0;
    // The callbacks stand in the order reward, click, close.
    LocalRewardedVideo video(3, {[&] { ++rewards; }, [&] { ++clicks; }, [&] { ++closes; }});
    EXPECT_EQ(video.SecondsLeft(), 3);
    video.Advance(0.5);
    // The remaining time is rounded up to whole seconds: 2.5 s left reads as 3, and exactly 2 s
    // left reads as 2.
    EXPECT_EQ(video.SecondsLeft(), 3);
    video.Advance(0.5);
    EXPECT_EQ(video.SecondsLeft(), 2);
    video.Advance(1.9);
    // 2.9 s have passed, so 0.1 s is left. That still reads as 1, and the reward is not due yet.
    EXPECT_EQ(video.SecondsLeft(), 1);
    EXPECT_EQ(rewards, 0);
    video.Advance(0.2);
    EXPECT_EQ(video.SecondsLeft(), 0);
    EXPECT_EQ(video.CurrentPhase(), LocalRewardedVideo::Phase::Ended);
    // More time after the end must not grant the reward a second time.
    video.Advance(5);
    EXPECT_EQ(rewards, 1);
    video.PressCallToAction();
    video.PressClose();
    // The second close and the click after it are ignored, so both counters below stay at 1.
    video.PressClose();
    video.PressCallToAction();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(video.RewardGranted());
}

TEST(LocalVideo, ClosingEarlyForfeitsTheReward) {
    int rewards = 0;
    // The click and close callbacks are left empty, so the close below must work without one.
    LocalRewardedVideo video(3, {[&] { ++rewards; }, {}, {}});
    video.Advance(2.9);
    video.PressClose();
    // Time after the close no longer counts; otherwise the last 0.1 s would run out here and grant
    // the reward.
    video.Advance(5);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(video.RewardGranted());
    EXPECT_EQ(video.CurrentPhase(), LocalRewardedVideo::Phase::Closed);
}

TEST_F(NetworkNotices, TheOverlayShowsTheCountdownAndWorksTheButtons) {
    LoadOne();
    network.ShowRewardedAd(UNIT);
    Frames(1);
    engine::SceneObject* overlayObject = network.Overlay();
    ASSERT_NE(overlayObject, nullptr);
    auto* overlay = overlayObject->GetComponent<RewardedVideoOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Countdown()->GetText(), "Reward in 5 s");
    Seconds(2.5);
    // A little over 2.5 s have run, so just under 2.5 s remain and are rounded up to 3.
    EXPECT_EQ(overlay->Countdown()->GetText(), "Reward in 3 s");
    EXPECT_NEAR(overlay->Progress()->FillAmount(), 2.5 / 5, 0.02);

    overlay->CallToAction()->Press();
    Frames(1);
    EXPECT_EQ(notices.back(), "clicked");

    // This reference reads as false once the object is destroyed, while the raw pointer would
    // simply dangle.
    engine::Ref<engine::SceneObject> gone(overlayObject);
    overlay->CloseButton()->Press();
    Frames(2);
    EXPECT_EQ(notices.back(), "hidden");
    EXPECT_FALSE(gone) << "the overlay goes with the video";
    EXPECT_EQ(network.Video(), nullptr);
}

// Grey is the look of a disabled button: the close button shows the red face of every close
// button of the game, and it still ends the video early without the reward.
TEST_F(NetworkNotices, TheOverlaysCloseButtonIsRedAndClosingEarlyForfeitsTheReward) {
    LoadOne();
    network.ShowRewardedAd(UNIT);
    Frames(1);
    auto* overlay = network.Overlay()->GetComponent<RewardedVideoOverlay>();
    engine::Button* close = overlay->CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->IsInteractable());
    // The button has two images: its own draws the ring, and a child named Face carries the red.
    engine::Transform* face = close->GetTransform().Find("Face");
    ASSERT_NE(face, nullptr);
    const auto* faceImage = face->Owner().GetComponent<engine::Image>();
    ASSERT_NE(faceImage, nullptr);
    EXPECT_EQ(faceImage->Color(), engine::UiLook::CloseRed());
    EXPECT_NE(faceImage->Color(), engine::UiLook::Grey());
    EXPECT_EQ(close->Owner().GetComponent<engine::Image>()->Color(), engine::UiLook::Outline())
        << "the dark ring";

    Seconds(2);
    close->Press();
    // Runs to 7 s in total, past the point where the reward would have come if the countdown had
    // gone on.
    Seconds(5);
    EXPECT_EQ(notices, (std::vector<std::string>{"displayed", "revenue", "hidden"}));
}

TEST_F(NetworkNotices, TheOverlayTellsTheRewardOnTheEndCard) {
    LoadOne();
    network.ShowRewardedAd(UNIT);
    // Past the 5-second countdown, with no script to close the video, so the overlay is still
    // there to be read.
    Seconds(5.5);
    auto* overlay = network.Overlay()->GetComponent<RewardedVideoOverlay>();
    EXPECT_EQ(overlay->Countdown()->GetText(), "Reward granted");
    EXPECT_EQ(overlay->Progress()->FillAmount(), 1.0f);
}
