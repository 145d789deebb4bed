/*
 * Runs the start-up scene against the local ad network and checks what the loading screen does on
 * the way to the battle. Each test goes through Open, which sets the network's answer about
 * consent and its start delay and then loads the scene; after that, time alone drives the
 * requests, the popup and the scene change. The parameterized tests cover the two ways a consent
 * popup can be asked for and the two cases in which none is needed. The battle scene is replaced
 * by a counter, so reaching it is seen as one load.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/LocalAdNetwork.h"
#include "gameplay/start/Loader.h"
#include "gameplay/start/StartupScene.h"
#include "gameplay_ui/popups/LoadingScreenUI.h"
#include "src/gameplay_ui/popups/PopupsFixture.h"

using namespace Bowsiege;
using popups_testing::PopupsTest;
using Vantrel::ConsentDialogState;

namespace {

// The start-up scene as the game lays it out, over the local ad network, with
// a battle scene that counts its loads.
class LoadingScreen : public PopupsTest {
protected:
    Vantrel::LocalAdNetwork& network = world.System<Vantrel::LocalAdNetwork>();
    int battleLoads = 0;

    void SetUp() override {
        PopupsTest::SetUp();
        network.config.loadSeconds = 0;
        world.RegisterScene(0, "Startup", Vantrel::BuildStartupScene);
        world.RegisterScene(1, "Battle", [this](engine::Scene&) { ++battleLoads; });
    }
    // The network is configured before the scene is loaded, so the start-up sequence runs with
    // these values from its first frame.
    LoadingScreenUI& Open(ConsentDialogState state, double initSeconds) {
        network.config.consentDialogState = state;
        network.config.initSeconds = initSeconds;
        world.LoadSceneNow(0);
        LoadingScreenUI* screen = world.FindObjectOfType<LoadingScreenUI>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    size_t ConsentPopups() { return world.FindObjectsOfType<UIGDPRPopup>().size(); }
};

// One way to the popup. The times are in seconds: the ad service's start is counted from the
// loading of the scene, and laterSeconds follows on popupBySeconds.
struct ConsentPath {
    const char* name;
    double adServiceStartSeconds;
    // When the one popup is up, and how long to go on before answering it.
    double popupBySeconds;
    double laterSeconds;
};

class LoadingScreenConsent : public LoadingScreen,
                             public testing::WithParamInterface<ConsentPath> {};

}  // namespace

TEST_P(LoadingScreenConsent, OnePopupForEveryRequestAndItsAcceptLoadsTheBattle) {
    const ConsentPath& path = GetParam();
    LoadingScreenUI& screen = Open(ConsentDialogState::Applies, path.adServiceStartSeconds);
    int requests = 0, forced = 0;
    // Hooked up before any time runs, so no request is missed. The counts only explain a failure;
    // the check itself is on the number of popups.
    Vantrel::AdvertisementManager::Instance()->OnGDPRRequested += [&requests] { ++requests; };
    Vantrel::Loader::Instance()->OnForceGDPR += [&forced] { ++forced; };
    Seconds(path.popupBySeconds);
    EXPECT_EQ(ConsentPopups(), 1u);
    // Long enough to pass the other source's moment as well: 0.7 + 6 = 6.7 s goes beyond the
    // loader's 5 s, and 5.2 + 4 = 9.2 s beyond the ad service's start at 8 s.
    Seconds(path.laterSeconds);
    EXPECT_EQ(ConsentPopups(), 1u) << requests << " requests, " << forced << " forced";
    EXPECT_EQ(battleLoads, 0) << "the battle waits for the answer";

    UIGDPRPopup* popup = screen.GdprPopup();
    ASSERT_NE(popup, nullptr);
    Press(ButtonNamed(*popup, "Accept"));
    Seconds(0.5);
    EXPECT_EQ(battleLoads, 1);
    EXPECT_TRUE(Vantrel::AdvertisementManager::GDPRContest());
    EXPECT_EQ(ConsentPopups(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, LoadingScreenConsent,
    testing::Values(ConsentPath{"AdServiceAsks", 0.5, 0.7, 6},
                    // Forced at 5 s; the ad service asks too when it starts at 8 s.
                    ConsentPath{"LoaderForcesThenAdServiceAsks", 8, 5.2, 4}),
    [](const testing::TestParamInfo<ConsentPath>& info) { return std::string(info.param.name); });

namespace {

// Either condition is enough alone: a stored consent of 1 although the dialog applies, or nothing
// stored where it does not apply.
struct NoConsentNeeded {
    const char* name;
    int storedConsent;
    ConsentDialogState state;
};

class LoadingScreenWithoutConsent : public LoadingScreen,
                                    public testing::WithParamInterface<NoConsentNeeded> {};

}  // namespace

TEST_P(LoadingScreenWithoutConsent, ShowsNoPopupAndGoesOnToTheBattle) {
    // Stored before the scene opens, so start-up finds the answer already there.
    engine::Preferences::SetInt("M_GDPR_Consent", GetParam().storedConsent);
    Open(GetParam().state, 0.5);
    Seconds(6);
    EXPECT_EQ(battleLoads, 1);
    EXPECT_EQ(ConsentPopups(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, LoadingScreenWithoutConsent,
    testing::Values(NoConsentNeeded{"ConsentStored", 1, ConsentDialogState::Applies},
                    NoConsentNeeded{"NoDialogApplies", 0, ConsentDialogState::DoesNotApply}),
    [](const testing::TestParamInfo<NoConsentNeeded>& info) {
        return std::string(info.param.name);
    });

// With the ad service not starting for 8 s and the loader forcing consent at 5 s, the four samples
// at 1 to 4 s all fall in the undisturbed wait. The bar must rise with each one and stay below its
// ceiling.
TEST_F(LoadingScreen, TheProgressBarFillsTowardsItsCeilingWhileStartUpSettles) {
    LoadingScreenUI& screen = Open(ConsentDialogState::Applies, 8);
    ASSERT_NE(screen.progressFill.Get(), nullptr);
    float last = screen.progressFill->FillAmount();
    for (int second = 0; second < 4; ++second) {
        Seconds(1);
        float now = screen.progressFill->FillAmount();
        EXPECT_GT(now, last);
        EXPECT_LT(now, LoadingScreenUI::PROGRESS_CEILING);
        last = now;
    }
}
