/*
 * Follows the loader from the start-up scene to the battle along each way the consent question can
 * be settled. Stored consent, or a scene without an ad service, loads the battle at the first
 * frame. Otherwise the loader gives the service five seconds: if no dialog is needed the battle
 * loads, if the service asks the loader waits for the player, and if nothing comes the popup is
 * forced and only the player's answer counts. Tests set the network's timing before the scene
 * opens, then let time pass and count loads, requests and forced popups.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/LocalAdNetwork.h"
#include "gameplay/start/Loader.h"
#include "gameplay/start/StartupScene.h"
#include "src/framework/FrameworkFixture.h"

using namespace Vantrel;

namespace {

// The start-up scene as the game lays it out, with the shipped settings, the
// local ad network and a battle scene that counts its loads.
class LoaderStartUp : public framework_tests::FrameworkTest {
protected:
    LocalAdNetwork& network = world.System<LocalAdNetwork>();
    engine::Settings previousSettings;
    int battleLoads = 0;
    int forced = 0;
    int popupRequests = 0;
    AdvertisementManager* manager = nullptr;

    void SetUp() override {
        FrameworkTest::SetUp();
        // Settings are shared by the whole process, so the current ones are kept for TearDown to
        // put back.
        previousSettings = engine::Settings::Current();
        // The lookup finds no override for any name, so the values come from the settings file
        // alone, whatever the machine is set up with.
        engine::Settings::Install(engine::Settings::Load(
            BOWSIEGE_SOURCE_DIR "/content/settings.json",
            [](std::string_view) -> std::optional<std::string> { return std::nullopt; }));
        network.config.initSeconds = 0.5;
        network.config.loadSeconds = 0;
        world.RegisterScene(0, "Startup", BuildStartupScene);
        world.RegisterScene(1, "Battle", [this](engine::Scene&) { ++battleLoads; });
    }
    void TearDown() override {
        engine::Settings::Install(previousSettings);
        FrameworkTest::TearDown();
    }

    // Opens the start-up scene; the loader starts at the first frame.
    void OpenStartup(ConsentDialogState state) {
        // The network's answer must be in place before the scene loads, because the service starts
        // along with it.
        network.config.consentDialogState = state;
        world.LoadSceneNow(0);
        manager = AdvertisementManager::Instance();
        ASSERT_NE(manager, nullptr);
        // The listeners are added between loading the scene and its first frame, so even the
        // earliest event is counted.
        manager->OnGDPRRequested += [this] { ++popupRequests; };
        ASSERT_NE(Loader::Instance(), nullptr);
        Loader::Instance()->OnForceGDPR += [this] { ++forced; };
    }
    bool InBattle() { return world.ActiveScene().Name() == "Battle"; }
};

}  // namespace

TEST_F(LoaderStartUp, StoredConsentLoadsTheBattleAtOnce) {
    engine::Preferences::SetInt("M_GDPR_Consent", 1);
    OpenStartup(ConsentDialogState::Applies);
    Frames(1);
    EXPECT_TRUE(InBattle());
    EXPECT_EQ(battleLoads, 1);
    EXPECT_EQ(manager->rewardedId, engine::Settings::Current().RewardedAdUnitId());
    EXPECT_EQ(Loader::Instance(), nullptr) << "the loader went with its scene";

    // Six seconds outlast both the network's start at 0.5 and the five-second wait, so a callback
    // left running would show up as a second load or a popup.
    Seconds(6);
    EXPECT_EQ(battleLoads, 1);
    EXPECT_EQ(forced, 0);
    EXPECT_EQ(popupRequests, 0);
    EXPECT_TRUE(network.Initialized()) << "the ad service was started all the same";
    // The manager survives the change of scene as the same object, while the loader is gone.
    EXPECT_EQ(AdvertisementManager::Instance(), manager);
}

TEST_F(LoaderStartUp, AnAdServiceThatAsksLoadsTheBattleOnTheAnswer) {
    OpenStartup(ConsentDialogState::Applies);
    Seconds(0.6);
    EXPECT_EQ(popupRequests, 1);
    EXPECT_FALSE(InBattle());

    Seconds(10);
    EXPECT_EQ(forced, 0) << "the 5-second wait was cancelled";
    EXPECT_EQ(battleLoads, 0) << "the battle waits for the player's answer";

    manager->SetGDPRConsent(true);
    Frames(1);
    EXPECT_TRUE(InBattle());
    EXPECT_EQ(battleLoads, 1);
    EXPECT_TRUE(AdvertisementManager::GDPRContest());
    // A changed answer later on loads nothing, since the loader left with the start-up scene.
    manager->SetGDPRConsent(false);
    Frames(1);
    EXPECT_EQ(battleLoads, 1);
}

TEST_F(LoaderStartUp, AnAdServiceThatNeedsNoDialogLoadsTheBattleWhenItStarts) {
    OpenStartup(ConsentDialogState::DoesNotApply);
    // The two looks, at 0.4 and 0.6 seconds, fall on either side of the network's start at 0.5, so
    // it is the start that triggers the load.
    Seconds(0.4);
    EXPECT_FALSE(InBattle());
    Seconds(0.2);
    EXPECT_TRUE(InBattle());
    EXPECT_EQ(popupRequests, 0);
    Seconds(6);
    EXPECT_EQ(forced, 0);
    EXPECT_EQ(battleLoads, 1);
}

TEST_F(LoaderStartUp, AnAdServiceThatDoesNotAnswerInFiveSecondsHasThePopupForced) {
    // Starting at 8 seconds puts the service well past the limit of five, which the looks at 4.9
    // and 5.1 seconds enclose.
    network.config.initSeconds = 8;
    OpenStartup(ConsentDialogState::Applies);
    Seconds(4.9);
    EXPECT_EQ(forced, 0);
    EXPECT_EQ(popupRequests, 0);
    Seconds(0.2);
    EXPECT_EQ(forced, 1);

    // The service asks as well once it starts; the loader only waits for the answer.
    Seconds(3);
    // 4.9 + 0.2 + 3 is 8.1 seconds, just after the service has started and asked.
    ASSERT_TRUE(network.Initialized());
    EXPECT_EQ(popupRequests, 1);
    EXPECT_EQ(battleLoads, 0);
    EXPECT_EQ(forced, 1);

    manager->SetGDPRConsent(true);
    Frames(1);
    EXPECT_EQ(battleLoads, 1);
    Seconds(1);
    EXPECT_EQ(battleLoads, 1);
}

TEST_F(LoaderStartUp, ALateAnswerThatNeedsNoDialogIsIgnored) {
    network.config.initSeconds = 8;
    OpenStartup(ConsentDialogState::DoesNotApply);
    Seconds(5.1);
    EXPECT_EQ(forced, 1);
    // At 9.1 seconds the service has reported that no dialog is needed. Within the first five
    // seconds that would have loaded the battle; once the popup is forced it no longer does.
    Seconds(4);
    ASSERT_TRUE(network.Initialized());
    EXPECT_EQ(battleLoads, 0) << "only the player's answer in the forced popup loads the battle";

    // A refusal loads the battle just as consent does; only the recorded answer differs.
    manager->SetGDPRConsent(false);
    Frames(1);
    EXPECT_EQ(battleLoads, 1);
    EXPECT_FALSE(AdvertisementManager::GDPRContest());
}

TEST_F(LoaderStartUp, AnAnswerAfterTheLoaderIsGoneReachesNoLoader) {
    OpenStartup(ConsentDialogState::Applies);
    Seconds(1);
    ASSERT_EQ(popupRequests, 1);
    // Leaves the start-up scene while the question is still open. This load is the one counted at
    // the end, so an answer that still reached a loader would make it 2.
    world.LoadScene(1);
    Frames(1);
    ASSERT_EQ(Loader::Instance(), nullptr);
    manager->SetGDPRConsent(true);
    Frames(1);
    EXPECT_EQ(battleLoads, 1);
}

TEST_F(LoaderStartUp, WithoutAnAdServiceTheGameStillStarts) {
    // Replaces the scene registered in SetUp with one that holds a loader and no ad manager.
    // OpenStartup cannot be used here because it insists on a manager.
    world.RegisterScene(0, "Startup", [](engine::Scene&) {
        engine::CreateObject("Loader").AddComponent<Loader>();
    });
    world.LoadSceneNow(0);
    Frames(1);
    EXPECT_EQ(battleLoads, 1);
}

TEST_F(LoaderStartUp, AStartupSceneLoadedAgainKeepsTheOneAdService) {
    engine::Preferences::SetInt("M_GDPR_Consent", 1);
    OpenStartup(ConsentDialogState::Applies);
    Frames(1);
    // The first visit has already moved on to the battle and its manager lives on. Building the
    // start-up scene again must not leave a second one beside it or put another in its place.
    world.LoadScene(0);
    Frames(2);
    EXPECT_EQ(world.FindObjectsOfType<AdvertisementManager>(true).size(), 1u);
    EXPECT_EQ(AdvertisementManager::Instance(), manager);
}
