/*
 * Opens each popup from its template and checks what its buttons set off: rewards, analytics
 * events, web pages, consent and the hold on the level's turns. BattlePopups supplies the battle,
 * the canvas and a closes counter that the callbacks given to Show raise. A typical test opens a
 * popup, waits for its opening animation, presses buttons and waits again, since the close
 * callback comes at the end of the closing animation. Many buttons are pressed twice on purpose:
 * the second tap lands while the popup is closing or busy and must change nothing.
 */
#include <gmock/gmock.h>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/TempFolder.h"
#include "framework/PlayerInfo.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/LocalAdNetwork.h"
#include "gameplay/side/PlayerController.h"
#include "gameplay/start/ProposalManager.h"
#include "gameplay_ui/popups/PopupTemplates.h"
#include "src/gameplay_ui/popups/PopupsFixture.h"

using namespace Bowsiege;
using engine::Ref;
using popups_testing::PopupsTest;
using testing::ElementsAre;
using Vantrel::AbilitiesInfo;
using Vantrel::PlayerInfo;

namespace {

// Popups opened over the battle scene, as the screen controller opens them:
// from their templates under the interface's canvas.
class BattlePopups : public PopupsTest {
protected:
    // Set anew in SetUp for each test; the world owns both objects.
    Level* level = nullptr;
    engine::RectTransform* canvas = nullptr;
    int closes = 0;

    void SetUp() override {
        PopupsTest::SetUp();
        level = &OpenBattle();
        canvas = &Canvas();
    }
    // Makes a copy under the canvas, so the template stays untouched and can be opened again in
    // the same test.
    template <class T>
    T& Open(const Ref<T>& prefab) {
        return engine::Instantiate(*prefab, &canvas->GetTransform());
    }
    // Pairs a way to open a popup with the button that closes it, so one loop can run over popups
    // whose Show methods take different callbacks.
    struct PopupCase {
        const char* name;
        std::function<UIPopup&()> open;
        const char* closeButton;
    };
    // Every popup kind opened as the screen controller opens it, with the button that answers it.
    std::vector<PopupCase> PopupCases() {
        // Each entry opens its popup only when called and raises closes once it is closed. The
        // order counts: one test keeps just the first two, the popups that offer bombs.
        return {
            {"chest",
             [this]() -> UIPopup& {
                 UIChestPopup& p = Open(PopupTemplates::Of(world).chest);
                 p.Show([this] { ++closes; });
                 return p;
             },
             "Claim"},
            {"bomb offer",
             [this]() -> UIPopup& {
                 UIBombPopup& p = Open(PopupTemplates::Of(world).bomb);
                 p.Show([this] { ++closes; }, [] {});
                 return p;
             },
             "Close"},
            {"rate us",
             [this]() -> UIPopup& {
                 UIRateUsPopup& p = Open(PopupTemplates::Of(world).rateUs);
                 p.Show([this] { ++closes; });
                 return p;
             },
             "Close"},
            {"consent",
             [this]() -> UIPopup& {
                 UIGDPRPopup& p = Open(PopupTemplates::Of(world).gdpr);
                 p.Show([this] { ++closes; });
                 return p;
             },
             "Accept"},
            {"settings",
             [this]() -> UIPopup& {
                 UISettingsPopup& p = Open(PopupTemplates::Of(world).settings);
                 p.Show([this](bool) { ++closes; });
                 return p;
             },
             "Close"},
        };
    }
    // The shipped ad network with a video loaded; videos last a second.
    Vantrel::LocalAdNetwork& StartAds() {
        auto& network = world.System<Vantrel::LocalAdNetwork>();
        network.config.initSeconds = 0;
        network.config.loadSeconds = 0;
        network.config.videoSeconds = 1;
        auto& ads = Make("AdvertisementManager").AddComponent<Vantrel::AdvertisementManager>();
        ads.Setup(engine::Settings::Current().RewardedAdUnitId());
        Seconds(0.1);
        EXPECT_TRUE(ads.RewardedAvailable());
        return network;
    }
};

}  // namespace

TEST_F(BattlePopups, TheChestPopupHoldsTheTurnsAndItsClaimAddsOneBombMadeDurable) {
    testing_support::TempFolder folder;
    // A store backed by a file takes the place of the one from SetUp, so the test can look at what
    // reached the disk. It is installed before the bomb count is read, so both counts come from
    // the same store.
    store = std::make_unique<engine::PreferencesStore>(folder.Path() / "prefs.db");
    engine::Preferences::Install(store.get());
    const int bombs = AbilitiesInfo::Instance().BombCount();

    UIChestPopup& popup = Open(PopupTemplates::Of(world).chest);
    popup.Show([this] {
        ++closes;
        UIChestPopup::GrantChestReward();
    });
    EXPECT_TRUE(level->BlockTurns());
    Seconds(0.4);
    EXPECT_FLOAT_EQ(popup.GetTransform().LocalScale().x, 1);

    engine::Button& claim = ButtonNamed(popup, "Claim");
    Press(claim);
    // The turns are free again with the press itself, before the popup has finished shrinking.
    EXPECT_FALSE(level->BlockTurns());
    Press(claim);  // a second tap lands on it while it shrinks
    // Lets the closing animation end; the callback that grants the bomb runs then, once in spite
    // of two taps.
    Seconds(0.4);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(AbilitiesInfo::Instance().BombCount(), bombs + 1);

    // What a later run reads: the store is closed without another flush.
    engine::Preferences::Install(previousStore);
    store.reset();
    // A second store on the same file sees only what was written out, so this fails if the reward
    // was left in memory. The 3 is the value given back when the key is missing.
    engine::PreferencesStore reopened(folder.Path() / "prefs.db");
    EXPECT_EQ(reopened.GetInt("G_BombsAbility", 3), bombs + 1);
}

TEST_F(BattlePopups, ThePopupsThatOfferBombsHoldTheTurnsUntilTheyAreRemoved) {
    // The chest and the bomb offer.
    std::vector<PopupCase> cases = PopupCases();
    // Cuts the list to its first two entries, so it depends on the order in PopupCases.
    cases.resize(2);
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        closes = 0;
        UIPopup& popup = c.open();
        Seconds(2);
        EXPECT_TRUE(level->BlockTurns()) << "held for as long as it is open";
        Press(ButtonNamed(popup, c.closeButton));
        EXPECT_FALSE(level->BlockTurns());
        Seconds(0.4);
        EXPECT_EQ(closes, 1);
    }
}

// The popup is opened before the shot. The volley then finishes behind it, and the end of the turn
// has to wait for the popup to go and for a further second.
TEST_F(BattlePopups, AVolleyEndsButTheTurnWaitsForTheOpenChestPopupThenOneSecond) {
    level->StartLevel();
    Seconds(3.5);
    ASSERT_EQ(level->Turn(), TurnSide::Player);
    int turnEnds = 0;
    level->OnTurnEnd += [&turnEnds](TurnSide) { ++turnEnds; };
    UIChestPopup& popup = Open(PopupTemplates::Of(world).chest);
    popup.Show([this] { ++closes; });

    PlayerController& player = *level->GetPlayerController();
    // A pull of 300 across and 400 down the axes, 500 units in a straight line, let go where it
    // ends, which looses the volley.
    player.OnBeginDrag(engine::Vector2(600, 900));
    player.OnDrag(engine::Vector2(300, 500));
    player.OnEndDrag(engine::Vector2(300, 500));
    Seconds(15);  // a volley ends within 10 seconds
    EXPECT_EQ(turnEnds, 0);
    EXPECT_EQ(level->Turn(), TurnSide::Player);

    Press(ButtonNamed(popup, "Claim"));
    // The two waits lie on either side of the one-second pause: 0.8 s after the press is too soon,
    // 1.2 s is past it.
    Seconds(0.8);
    EXPECT_EQ(turnEnds, 0);
    Seconds(0.4);
    EXPECT_EQ(turnEnds, 1);
}

TEST_F(BattlePopups, TheBombOfferCountsEveryWatchPressOfTheBattle) {
    // Videos last 1 s here, so closeAt 0.2 breaks one off unpaid, while 1.5 lies past its end and
    // lets it play out.
    auto& network = StartAds();
    // Two videos closed before their end, then one watched to the end.
    network.videoScript = {{.closeAt = 0.2}, {.closeAt = 0.2}, {.closeAt = 1.5}};
    int claims = 0;
    UIBombPopup& popup = Open(PopupTemplates::Of(world).bomb);
    popup.Show([this] { ++closes; }, [&claims] { ++claims; });
    Seconds(0.4);
    engine::Button& watch = ButtonNamed(popup, "Watch");

    // The trailing underscore matters: a local type called Press would hide the fixture's Press,
    // which the loop below calls.
    struct Press_ {
        int countAdBombs;
        std::vector<std::string> reported;
    };
    const Press_ presses[] = {
        {1, {"give_bombs_for_ads"}},
        {2, {"2times_watched_ads_for_bombs", "give_bombs_for_ads"}},
        {3, {"3_and_more_ads_for_bombs", "give_bombs_for_ads"}},
    };
    for (const Press_& p : presses) {
        SCOPED_TRACE(p.countAdBombs);
        // Cleared for every round, so each comparison sees the events of its own presses alone.
        events.clear();
        Press(watch);
        Press(watch);  // while the video is up: nothing more is asked
        EXPECT_EQ(level->CountAdBombs, p.countAdBombs);
        // Events with video_ads in their name are left out, so that only the popup's own reports
        // are compared, in order.
        std::vector<std::string> popupEvents;
        for (const std::string& name : EventNames())
            if (name.find("video_ads") == std::string::npos)
                popupEvents.push_back(name);
        EXPECT_EQ(popupEvents, p.reported);
        // Covers the longest video and the half second before the watch button works again; with a
        // shorter wait the next round's press would be ignored.
        Seconds(2.2);
    }
    // Six presses, but three requests: the second press of each round falls while a video is up.
    EXPECT_EQ(network.ShowRequests(), 3);
    EXPECT_EQ(claims, 1) << "only the video watched to the end pays";
    EXPECT_EQ(closes, 1) << "and closes the popup";
}

TEST_F(BattlePopups, AnUnpaidVideoLeavesTheOfferOpenAndItsWatchButtonFreeHalfASecondLater) {
    auto& network = StartAds();
    network.videoScript = {{.closeAt = 0.2}};
    UIBombPopup& popup = Open(PopupTemplates::Of(world).bomb);
    popup.Show([this] { ++closes; }, [] { ADD_FAILURE() << "no bomb for an unpaid video"; });
    Seconds(0.4);
    Press(ButtonNamed(popup, "Watch"));
    // The video closes 0.2 s after it starts and the button stays locked for another 0.5 s, until
    // about 0.7 s. The checks at about 0.3 s and 0.8 s lie on either side.
    Seconds(0.3);
    EXPECT_TRUE(popup.waitForAd);
    Seconds(0.5);
    EXPECT_FALSE(popup.waitForAd);
    EXPECT_EQ(closes, 0);
    // An unpaid video leaves the popup open, so the turns are still held.
    EXPECT_TRUE(level->BlockTurns());
}

// Both taps come within the closing animation; the first one reports and the second finds the
// popup already closing.
TEST_F(BattlePopups, ClosingTheBombOfferReportsItOnce) {
    UIBombPopup& popup = Open(PopupTemplates::Of(world).bomb);
    popup.Show([this] { ++closes; }, [] {});
    Seconds(0.4);
    engine::Button& close = ButtonNamed(popup, "Close");
    Press(close);
    Press(close);
    Seconds(0.4);
    EXPECT_THAT(EventNames(), ElementsAre("close_bomb_ads_popup"));
    EXPECT_EQ(closes, 1);
}

namespace {

// One rating and what should follow from it. The remembered shows decide the reported reason: 1
// gives the first appearance, 2 a repeat, and 0 leaves the parameter out.
struct RateCase {
    int star;  // pressed, from 1
    int rememberedShows;
    bool opensStore;
    const char* showReason;  // null: none reported
};

class RateUs : public BattlePopups, public testing::WithParamInterface<RateCase> {
protected:
    UIRateUsPopup* popup = nullptr;
    // Kept apart from SetUp because the show count has to be stored before the popup opens.
    void ShowRateUs() {
        popup = &Open(PopupTemplates::Of(world).rateUs);
        popup->Show([this] { ++closes; });
        Seconds(1.5);  // the panel lands and the stars bounce
    }
};

}  // namespace

TEST_P(RateUs, RatingSubmitsTheScoreOnceAndFiveStarsOpenTheStorePage) {
    const RateCase& c = GetParam();
    PlayerInfo::Instance().SetRateUsShowCount(c.rememberedShows);
    ShowRateUs();
    engine::Button& rate = ButtonNamed(*popup, "Rate");
    Press(rate);
    EXPECT_TRUE(events.empty()) << "the rate button waits for a star";

    // Stars count from 1 and the buttons from 0, so star 4 is starButtons[3].
    Press(*popup->starButtons[size_t(c.star - 1)]);
    Press(rate);
    Press(rate);
    Seconds(0.6);
    // An ASSERT, because the lines below read events[0]; it also proves that the second tap on the
    // rate button sent nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "rate_us");
    const Vantrel::AnalyticsValue* result = events[0].parameters.Find("rate_result");
    ASSERT_NE(result, nullptr);
    // The value is compared together with its type, hence the cast to int32_t; the same goes for
    // std::string in the reason.
    EXPECT_EQ(*result, Vantrel::AnalyticsValue(int32_t(c.star)));
    const Vantrel::AnalyticsValue* reason = events[0].parameters.Find("show_reason");
    if (c.showReason)
        EXPECT_EQ(*reason, Vantrel::AnalyticsValue(std::string(c.showReason)));
    else
        EXPECT_EQ(reason, nullptr);
    // Marks the rating as given. The test for closing the popup expects 0 here, which lets the
    // game ask again.
    EXPECT_EQ(PlayerInfo::Instance().RateUsUsed(), 1);
    if (c.opensStore)
        EXPECT_THAT(opener.opened, ElementsAre(Vantrel::ProposalManager::Instance()->storeURL));
    else
        EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(closes, 1);
}

// Four stars and one star keep the store closed, five open it; the three rows also go through the
// three possible reasons.
INSTANTIATE_TEST_SUITE_P(Stars, RateUs,
                         testing::Values(RateCase{4, 1, false, "first_appearance"},
                                         RateCase{5, 2, true, "repeat_appearance"},
                                         RateCase{1, 0, false, nullptr}));

TEST_F(BattlePopups, ClosingTheRateUsPopupReportsNoScoreAndMayAskAgain) {
    PlayerInfo::Instance().SetRateUsShowCount(1);
    UIRateUsPopup& popup = Open(PopupTemplates::Of(world).rateUs);
    popup.Show([this] { ++closes; });
    Seconds(1.5);
    // The fourth star is chosen but never submitted, so closing has to report 0 and not 4.
    Press(*popup.starButtons[3]);
    Press(ButtonNamed(popup, "Close"));
    Seconds(0.6);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters,
              (Vantrel::AnalyticsParameters{{"rate_result", int32_t(0)},
                                            {"show_reason", std::string("first_appearance")}}));
    EXPECT_EQ(PlayerInfo::Instance().RateUsUsed(), 0);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(closes, 1);
}

// Three stars are lit first, then the first star is pressed: the score drops to 1 and the second
// and third go back to the inactive colour. Pressing a star sets the score and does not add to it.
TEST_F(BattlePopups, ALaterStarPressRelightsTheStarsUpToIt) {
    UIRateUsPopup& popup = Open(PopupTemplates::Of(world).rateUs);
    popup.Show([this] { ++closes; });
    Seconds(1.5);
    Press(*popup.starButtons[2]);
    Press(*popup.starButtons[0]);
    EXPECT_EQ(popup.starsScore, 1);
    for (size_t i = 0; i < popup.starButtons.size(); ++i)
        EXPECT_EQ(popup.starButtons[i]->TargetGraphic()->Color(),
                  i == 0 ? popup.starActiveColor : popup.startInactiveColor)
            << "star " << i + 1;
}

TEST_F(BattlePopups, TheConsentPopupSendsOneConsentAndOpensItsLinksWithoutClosing) {
    StartAds();
    auto* ads = Vantrel::AdvertisementManager::Instance();
    // Counts consents as the ad manager announces them, so a second accept that got through would
    // show up as 2.
    int answers = 0;
    ads->OnSetGDPRContest += [&answers](bool consent) {
        EXPECT_TRUE(consent);
        ++answers;
    };
    UIGDPRPopup& popup = Open(PopupTemplates::Of(world).gdpr);
    popup.Show([this] { ++closes; });
    Seconds(0.6);
    Press(ButtonNamed(popup, "Privacy Policy"));
    Press(ButtonNamed(popup, "Terms of Use"));
    // The addresses must match the settings in the order the links were pressed.
    EXPECT_THAT(opener.opened, ElementsAre(engine::Settings::Current().PrivacyUrl(),
                                           engine::Settings::Current().TermsUrl()));
    EXPECT_EQ(closes, 0);

    engine::Button& accept = ButtonNamed(popup, "Accept");
    Press(accept);
    Press(accept);
    Seconds(0.4);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(Vantrel::AdvertisementManager::GDPRContest());
    EXPECT_EQ(closes, 1);
}

TEST_F(BattlePopups, TheSettingsPopupMakesRoomForOneConsentPopupOrClosesByItself) {
    StartAds();
    int requests = 0;
    Vantrel::AdvertisementManager::Instance()->OnGDPRRequested += [&requests] { ++requests; };
    // One entry for each closed popup: false when it made way for the consent popup, true when the
    // player closed it.
    std::vector<bool> closedByItself;
    // Opens a new settings popup each time and waits 0.6 s for it to settle before its buttons are
    // pressed.
    auto show = [&] {
        UISettingsPopup& popup = Open(PopupTemplates::Of(world).settings);
        popup.Show([&closedByItself](bool byItself) { closedByItself.push_back(byItself); });
        Seconds(0.6);
        return &popup;
    };
    UISettingsPopup* popup = show();
    engine::Button& privacy = ButtonNamed(*popup, "Privacy");
    Press(privacy);
    EXPECT_EQ(requests, 1) << "the consent popup opens at once";
    // The popup is already on its way out, so this tap must not ask for consent a second time.
    Press(privacy);
    Seconds(0.3);
    EXPECT_EQ(requests, 1);

    // The first popup has finished closing by now. The second is closed with its own button, which
    // must leave the request count at 1.
    popup = show();
    Press(ButtonNamed(*popup, "Close"));
    Seconds(0.6);
    EXPECT_THAT(closedByItself, ElementsAre(false, true));
    EXPECT_EQ(requests, 1);
}

// An explosion's slow motion sets the time scale to 0.02: a popup opened or closed then still
// takes its own fraction of a second, not fifty times as long.
TEST_F(BattlePopups, EveryPopupOpensAndClosesInRealTimeDuringSlowMotion) {
    StartAds();
    engine::Time::SetTimeScale(0.02f);
    for (const PopupCase& c : PopupCases()) {
        SCOPED_TRACE(c.name);
        closes = 0;
        UIPopup& popup = c.open();
        // At this time scale 0.6 real seconds are only 0.012 s of game time, so an animation that
        // ran on game time would hardly have begun.
        Seconds(0.6);
        EXPECT_FLOAT_EQ(popup.GetTransform().LocalScale().x, 1) << "open after 0.6 real seconds";
        Press(ButtonNamed(popup, c.closeButton));
        Seconds(0.6);
        EXPECT_EQ(closes, 1) << "closed after 0.6 real seconds";
    }
    // The time scale is global, so it is set back for the tests that follow.
    engine::Time::SetTimeScale(1);
}
