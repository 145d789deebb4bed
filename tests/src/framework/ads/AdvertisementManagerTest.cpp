/*
 * Drives the advertisement manager against the local ad network and checks what its callers, the
 * analytics service and the preferences get to see. Tests script how loads and videos turn out,
 * let frames run, then compare the recorded answers, reports and events. Three fixtures split the
 * ground: rewarded videos and their answers, the waits between failed loads, and the consent
 * popup. Scripts have to be set before the load or show they are meant for, and a video can be
 * shown only after Setup, the SDK start and a successful load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "framework/ads/RewardedVideoButtonGuard.h"

using namespace Vantrel;
using ads_tests::AdsTest;
using ads_tests::UNIT;

namespace {

using Params = AnalyticsParameters;

// Builds the complete parameter set, so an equality check also fails on a missing or additional
// parameter. The default connection of 1 fits the fixture's local area network.
Params VideoReport(const std::string& placement, const std::string& result, int connection = 1) {
    return Params{{"ad_type", std::string("rewarded")},
                  {"placement", placement},
                  {"result", result},
                  {"connection", int32_t(connection)}};
}

// Each answer with the number of analytics reports made before it.
struct ManagerAnswer {
    bool reward;
    size_t reportsBefore;
};

class RewardedVideos : public AdsTest {
protected:
    std::vector<ManagerAnswer> answers;
    // The size of reports is read when the answer arrives, not when the callback is made. A value
    // of 3 therefore means that three reports had already gone out.
    std::function<void(bool)> Recorder() {
        return [this](bool reward) { answers.push_back({reward, reports.size()}); };
    }
};

struct ContractCase {
    const char* name;
    // In order: whether the display fails, the second of the click, the second of the close, and
    // whether the reward notice comes after the close. A time of -1 means it does not happen. For
    // example {false, 5.2, 5.5, false} clicks 0.2 s after the 5-second reward and closes 0.3 s
    // later.
    LocalAdNetwork::VideoPlay play;
    bool reward;
    const char* word;  // nullptr: no "video_ads_watch"
};

}  // namespace

TEST_F(RewardedVideos, EveryShownVideoIsAnsweredOnceWhenItCloses) {
    // The videos run 5 seconds.
    const ContractCase cases[] = {
        {"watched to the end", {false, -1, 5.5, false}, true, "watched"},
        {"clicked, then rewarded", {false, 1, 5.5, false}, true, "clicked"},
        {"rewarded, then clicked", {false, 5.2, 5.5, false}, true, "clicked"},
        {"closed before the reward", {false, -1, 2, false}, false, "canceled"},
        {"clicked and closed early", {false, 1, 2, false}, false, "clicked"},
        {"the reward notice comes after the close", {false, -1, 5.5, true}, false, "canceled"},
        {"the display fails", {true, -1, -1, false}, false, nullptr},
    };
    // One manager serves all the cases, so each case also depends on the reload made at the end of
    // the one before it.
    AdvertisementManager& manager = ReadyManager();
    for (const ContractCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(manager.RewardedAvailable());
        reports.clear();
        answers.clear();
        network.videoScript = {c.play};
        // The counter runs over the whole test, so each case compares with its own starting value.
        int loadsBefore = network.LoadRequests();

        manager.ShowRewardedVideo("win_screen_double", Recorder());
        // Holds for the failing display as well: that failure too is reported later and not from
        // inside the call.
        EXPECT_TRUE(answers.empty()) << "a shown video answers when it closes";
        // Seven seconds go past the latest close, at 5.5 s, and leave time for the reload that the
        // next case needs.
        Seconds(7);

        // Exactly one answer, even when the reward notice comes late: the close has already
        // answered false by then, and the notice must not add a second answer.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].reward, c.reward);
        EXPECT_EQ(network.LoadRequests(), loadsBefore + 1) << "one new load after the video";
        std::vector<std::string> names;
        for (const auto& r : reports) names.push_back(r.name);
        if (c.word) {
            ASSERT_EQ(names, (std::vector<std::string>{"video_ads_available", "video_ads_started",
                                                       "video_ads_watch"}));
            EXPECT_EQ(reports[2].parameters, VideoReport("win_screen_double", c.word));
            EXPECT_EQ(answers[0].reportsBefore, 3u) << "the answer follows the watch report";
        } else {
            // A failed display still counts as started, because that report goes out before the
            // network tells of the failure. There is no watch report, since nothing was watched.
            EXPECT_EQ(names,
                      (std::vector<std::string>{"video_ads_available", "video_ads_started"}));
        }
        EXPECT_EQ(reports[0].parameters, VideoReport("win_screen_double", "success"));
        EXPECT_EQ(reports[1].parameters, VideoReport("win_screen_double", "start"));
    }
}

TEST_F(RewardedVideos, NoReadyVideoIsAnsweredFalseBeforeTheCallReturns) {
    // The first load fails, so the SDK is running but has no video to show.
    network.loadScript = {false};
    auto& manager = MakeManager();
    manager.Setup(UNIT);
    Frames(1);
    ASSERT_FALSE(manager.RewardedAvailable());
    int shows = network.ShowRequests();

    manager.ShowRewardedVideo("bomb_popup_claim", Recorder());

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].reward);
    // The one report before the answer is the availability report, so the order is report first,
    // answer second.
    EXPECT_EQ(answers[0].reportsBefore, 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "video_ads_available");
    EXPECT_EQ(reports[0].parameters, VideoReport("bomb_popup_claim", "not_available"));
    EXPECT_EQ(network.ShowRequests(), shows) << "nothing is shown";
    // A later second answer would show up here. The wait stays below the 2 seconds after which a
    // failed load is tried again.
    Seconds(1);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(RewardedVideos, NothingIsAvailableBeforeSetupOrBeforeTheSdkStarts) {
    network.config.initSeconds = 1;
    auto& manager = MakeManager();
    EXPECT_FALSE(manager.RewardedAvailable());
    // Asked before Setup. The SDK starting later must not revive this request, so its false answer
    // is still the only one at the end.
    manager.ShowRewardedVideo("menu_screen_free_army", Recorder());
    manager.Setup(UNIT);
    Seconds(0.5);
    EXPECT_FALSE(manager.RewardedAvailable());
    // Brings the total to 1.1 s, just past the start delay of 1 s. With a load time of zero the
    // first video is ready right after that.
    Seconds(0.6);
    EXPECT_TRUE(manager.RewardedAvailable());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].reward);
}

TEST_F(RewardedVideos, TwoPressesWhileAVideoShowsMakeOneRequest) {
    ReadyManager();
    RewardedVideoButtonGuard button;
    network.videoScript = {{false, -1, 5.5, false}};
    EXPECT_TRUE(button.Request("win_screen_double", Recorder()));
    Seconds(1);
    // A refused press drops its callback without calling it, which is why a single answer is found
    // below.
    EXPECT_FALSE(button.Request("win_screen_double", Recorder()));
    EXPECT_FALSE(button.Request("win_screen_double", Recorder()));
    EXPECT_TRUE(button.Waiting());
    // Together with the first second this makes 5.6 s: the video has closed at 5.5 s, and the
    // half-second hold that follows has about 0.4 s left.
    Seconds(4.6);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].reward);
    EXPECT_EQ(network.ShowRequests(), 1);
    // The refused presses did not get as far as the manager, which would have reported each of
    // them.
    EXPECT_EQ(Reported("video_ads_available").size(), 1u);

    // Still held just after the answer, free half a second later.
    EXPECT_TRUE(button.Waiting());
    EXPECT_FALSE(button.Request("win_screen_double", Recorder()));
    Seconds(0.5);
    EXPECT_FALSE(button.Waiting());
    // This press can show a video because the close of the first one has already loaded the next.
    EXPECT_TRUE(button.Request("win_screen_double", Recorder()));
    EXPECT_EQ(network.ShowRequests(), 2);
}

TEST_F(RewardedVideos, AGuardWithoutAnAdServiceAnswersFalse) {
    RewardedVideoButtonGuard button;
    // Both start at the opposite of what is expected, so the checks pass only if the callback
    // really ran and wrote them.
    bool answered = false, reward = true;
    EXPECT_FALSE(button.Request("bomb_popup_claim", [&](bool r) {
        answered = true;
        reward = r;
    }));
    EXPECT_TRUE(answered);
    EXPECT_FALSE(reward);
    EXPECT_FALSE(button.Waiting());
}

TEST_F(RewardedVideos, TheRequesterMayAskAgainFromItsAnswer) {
    AdvertisementManager& manager = ReadyManager();
    // Set after the first video is loaded, so it applies to the reload that the close asks for.
    network.loadScript = {false};
    int calls = 0;
    // Declared as std::function so that the lambda can name itself. It captures by reference, so
    // the frames that trigger it must run before this test returns.
    std::function<void(bool)> again = [&](bool) {
        // Only the first answer asks again. The second request is answered from inside its own
        // call, so without this condition the calls would nest without end.
        if (++calls == 1)
            manager.ShowRewardedVideo("win_screen_double", again);
    };
    network.videoScript = {{false, -1, 1, false}};
    manager.ShowRewardedVideo("win_screen_double", again);
    Seconds(2);
    // The second call found no video (the reload failed) and was answered at once.
    EXPECT_EQ(calls, 2);
}

TEST_F(RewardedVideos, ConnectionFollowsTheDeviceReachability) {
    const std::pair<engine::NetworkReachability, int> cases[] = {
        {engine::NetworkReachability::NotReachable, 0},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, 1},
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, 1},
    };
    network.loadScript = {false};
    // Setup is not called, so each request below is answered at once with a single report and no
    // frame has to run.
    auto& manager = MakeManager();
    for (auto [reach, connection] : cases) {
        reachability.value = reach;
        reports.clear();
        manager.ShowRewardedVideo("menu_screen_free_castle", Recorder());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].parameters,
                  VideoReport("menu_screen_free_castle", "not_available", connection));
    }
}

namespace {

// Measures the waits between load requests by stepping the world frame by frame and noting when
// the network's request count rises.
class LoadRetries : public AdsTest {
protected:
    // Times are only as fine as a frame. The list keeps growing when RunUntilRequests is called
    // again, so indexes count from the start of the test.
    std::vector<double> requestTimes;
    // Runs frames until the network has had `count` load requests in all,
    // noting the game time of each.
    void RunUntilRequests(int count, double limitSeconds) {
        double end = engine::Time::GameTime() + limitSeconds;
        // Starts from the requests already made, so only new ones are timed.
        int seen = network.LoadRequests();
        // The time limit ends the loop when the requests do not come. The caller then notices by
        // the size of requestTimes.
        while (network.LoadRequests() < count && engine::Time::GameTime() < end) {
            Frames(1);
            // Several requests in one frame are noted separately, with the same time.
            for (; seen < network.LoadRequests(); ++seen)
                requestTimes.push_back(engine::Time::GameTime());
        }
    }
};

}  // namespace

TEST_F(LoadRetries, FailedLoadsBackOffUpTo64Seconds) {
    // A fill rate of zero makes each load fail when no script is set.
    network.config.fillRate = 0;
    auto& manager = MakeManager();
    manager.Setup(UNIT);
    // The waits add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, well inside the limit of 400 s.
    RunUntilRequests(8, 400);
    ASSERT_EQ(requestTimes.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // Eight requests have seven gaps between them. The tolerance is one and a half frames at 60
    // per second, since a wait ends on a frame and not exactly on time.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(requestTimes[i + 1] - requestTimes[i], expected[i], 1.5 / 60)
            << "failure " << i + 1;
    // The counter goes on rising after the wait has reached its cap: failures 6 and 7 both wait 64
    // s.
    EXPECT_EQ(manager.retryAttempt, 8) << "the eighth request failed as well";
}

TEST_F(LoadRetries, ASuccessStartsTheBackOffAgain) {
    // The first two requests fail and the third fills. The fourth, made after the video, fails
    // again, and the fifth finds the script used up and falls back to the fill rate.
    network.loadScript = {false, false, true, false};
    auto& manager = MakeManager();
    manager.Setup(UNIT);
    // The third request comes after about 2 + 4 = 6 s.
    RunUntilRequests(3, 20);
    ASSERT_TRUE(manager.RewardedAvailable());
    EXPECT_EQ(manager.retryAttempt, 0);

    // The video's close asks for the next one, which fails: 2 seconds again.
    network.videoScript = {{false, -1, 0, false}};
    // The empty callback shows that a caller may ask for a video without wanting an answer.
    manager.ShowRewardedVideo("win_screen_double", {});
    RunUntilRequests(5, 20);
    // Index 3 is the reload after the close and index 4 its retry. Had the count not been reset,
    // that gap would be 8 s instead of 2 s.
    ASSERT_EQ(requestTimes.size(), 5u);
    EXPECT_NEAR(requestTimes[4] - requestTimes[3], 2, 1.5 / 60);
    EXPECT_EQ(manager.retryAttempt, 0) << "the retry filled";
}

TEST_F(LoadRetries, ADisplayFailureAsksForANewVideoAtOnce) {
    auto& manager = ReadyManager();
    network.videoScript = {{true, -1, -1, false}};
    int loads = network.LoadRequests();
    // Starts as true so that the false below can only come from the callback.
    bool answer = true;
    manager.ShowRewardedVideo("bomb_popup_claim", [&](bool r) {
        answer = r;
        EXPECT_EQ(network.LoadRequests(), loads + 1) << "the new load comes before the answer";
    });
    // One frame covers the failed display, the new request and its load, because the load time is
    // zero.
    Frames(1);
    EXPECT_FALSE(answer);
    EXPECT_EQ(network.LoadRequests(), loads + 1);
    EXPECT_TRUE(manager.RewardedAvailable());
}

namespace {

// What the SDK says about the dialog and what is stored, with the outcome expected. An empty
// stored value means the key is absent. A stored 0 still leads to a request, so a refusal does not
// keep the popup away.
struct ConsentCase {
    const char* name;
    ConsentDialogState state;
    std::optional<int> stored;
    bool requested;
};

class Consent : public AdsTest {
protected:
    std::vector<std::string> events;
    // Puts three different events into one list, so their order relative to each other can be
    // checked. The handlers are attached before the caller runs Setup, so the notices of the SDK
    // start are caught.
    AdvertisementManager& Watched() {
        auto& manager = MakeManager();
        manager.OnGDPRRequested += [this] { events.push_back("requested"); };
        manager.OnGDPRLoaded +=
            [this](bool r) { events.push_back(r ? "loaded(true)" : "loaded(false)"); };
        manager.OnSetGDPRContest +=
            [this](bool c) { events.push_back(c ? "set(true)" : "set(false)"); };
        return manager;
    }
};

}  // namespace

TEST_F(Consent, ThePopupIsRequestedOnlyWhenTheDialogMayApplyAndNothingIsStored) {
    const ConsentCase cases[] = {
        {"unknown, nothing stored", ConsentDialogState::Unknown, std::nullopt, true},
        {"applies, nothing stored", ConsentDialogState::Applies, std::nullopt, true},
        {"applies, 0 stored", ConsentDialogState::Applies, 0, true},
        {"does not apply", ConsentDialogState::DoesNotApply, std::nullopt, false},
        {"unknown, consent stored", ConsentDialogState::Unknown, 1, false},
        {"applies, consent stored", ConsentDialogState::Applies, 1, false},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one preference store, so a value left by the previous case would decide
        // this one.
        store.DeleteAll();
        events.clear();
        if (c.stored)
            engine::Preferences::SetInt("M_GDPR_Consent", *c.stored);
        // Each case has its own SDK, which has its own dialog state and counts its load requests
        // from zero. It is installed before the manager is set up and stepped by hand below.
        LocalAdNetwork sdk(world);
        sdk.config.initSeconds = 0;
        sdk.config.consentDialogState = c.state;
        IAdSdk* before = AdNetwork::Install(&sdk);
        auto& manager = Watched();
        manager.Setup(UNIT);
        EXPECT_TRUE(events.empty()) << "the SDK starts asynchronously";
        for (int i = 0; i < 3; ++i) sdk.Advance(0.1);
        // The request comes before the loaded event, and the flag of the loaded event says whether
        // the popup was requested.
        const std::vector<std::string> expected =
            c.requested ? std::vector<std::string>{"requested", "loaded(true)"}
                        : std::vector<std::string>{"loaded(false)"};
        EXPECT_EQ(events, expected);
        EXPECT_EQ(sdk.LoadRequests(), 1) << "the first video is asked for as the SDK starts";
        // The manager has to go while the local SDK it was set up with still exists. An ordinary
        // Destroy would need a frame to take effect.
        world.DestroyImmediate(manager.Owner());
        AdNetwork::Install(before);
    }
}

TEST_F(Consent, AnAnswerIsPassedOnStoredAndAnnounced) {
    auto& manager = Watched();
    manager.Setup(UNIT);
    Frames(1);
    // Removes the notices of the SDK start, so only those of the two answers are compared.
    events.clear();

    manager.SetGDPRConsent(false);
    EXPECT_EQ(network.HasUserConsent(), false);
    // The fallback of -1 tells a stored 0 apart from nothing stored.
    EXPECT_EQ(engine::Preferences::GetInt("M_GDPR_Consent", -1), 0);
    EXPECT_FALSE(AdvertisementManager::GDPRContest());

    // A yes after a stored no goes through the full path again; only a stored yes cuts it short,
    // as the next test shows.
    manager.SetGDPRConsent(true);
    EXPECT_EQ(network.HasUserConsent(), true);
    EXPECT_EQ(engine::Preferences::GetInt("M_GDPR_Consent", -1), 1);
    EXPECT_TRUE(AdvertisementManager::GDPRContest());
    EXPECT_EQ(events, (std::vector<std::string>{"set(false)", "set(true)"}));
}

TEST_F(Consent, ConsentAlreadyStoredMakesAYesDoNothing) {
    engine::Preferences::SetInt("M_GDPR_Consent", 1);
    auto& manager = Watched();
    manager.Setup(UNIT);
    Frames(1);
    events.clear();
    manager.SetGDPRConsent(true);
    // Still empty after the start as well, so the stored consent was not passed to the SDK during
    // Setup either.
    EXPECT_EQ(network.HasUserConsent(), std::nullopt) << "no SDK call";
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine::Preferences::GetInt("M_GDPR_Consent", -1), 1);
}

TEST_F(Consent, OnlyExactlyOneReadsAsConsent) {
    // With no key in the store the answer is no.
    EXPECT_FALSE(AdvertisementManager::GDPRContest());
    // Only the first element names std::pair. The element type is deduced from it, and the other
    // braces convert to that type.
    for (auto [value, consent] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
        engine::Preferences::SetInt("M_GDPR_Consent", value);
        EXPECT_EQ(AdvertisementManager::GDPRContest(), consent) << value;
    }
}

TEST_F(Consent, TheSdkStartIsAnnouncedOnce) {
    auto& manager = Watched();
    manager.Setup(UNIT);
    // Several seconds of frames give a repeated announcement the chance to appear.
    Seconds(3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "loaded(true)"), 1);
}

TEST_F(Consent, ThePopupCanBeAskedForFromAnywhere) {
    // The manager is not set up, so the popup request does not depend on a running SDK.
    Watched();
    AdvertisementManager::ShowGDPR();
    EXPECT_EQ(events, std::vector<std::string>{"requested"});
}

TEST_F(RewardedVideos, TheServiceSurvivesSceneLoads) {
    // The manager is made while the first scene loads, so it has to outlive the scene it was born
    // in.
    world.RegisterScene(0, "Startup", [this](engine::Scene&) { MakeManager().Setup(UNIT); });
    world.RegisterScene(1, "Battle", [](engine::Scene&) {});
    world.LoadSceneNow(0);
    Frames(1);
    AdvertisementManager* manager = AdvertisementManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The second round loads the scene that is already active, which must not cost the manager its
    // life either.
    for (int i = 0; i < 2; ++i) {
        world.LoadScene(1);
        Frames(2);
        EXPECT_EQ(world.ActiveScene().Name(), "Battle");
        ASSERT_EQ(AdvertisementManager::Instance(), manager);
    }
    EXPECT_TRUE(manager->RewardedAvailable());
    network.videoScript = {{false, -1, 5.5, false}};
    manager->ShowRewardedVideo("win_screen_double", Recorder());
    // The scene changes while the video is on screen. The answer has to reach the callback all the
    // same when the video closes at 5.5 s.
    world.LoadScene(1);
    Seconds(6);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].reward);
}

TEST_F(RewardedVideos, TheSdkKeyIsHandedOverButNeverLogged) {
    // Created before the manager, so that messages written while the key is handed over are
    // captured too.
    engine::LogCapture log;
    auto& manager = ReadyManager();
    network.videoScript = {{false, 1, 5.5, false}};
    manager.ShowRewardedVideo("win_screen_double", Recorder());
    Seconds(6);
    // Proves that the key arrived, since the network does not start without one.
    EXPECT_TRUE(network.Initialized());
    EXPECT_EQ(network.UserId(), "USER_ID");
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.text.find(ads_tests::KEY_MARK), std::string::npos) << entry.text;
}
