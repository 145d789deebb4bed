/*
 * Checks when a player is asked to rate the game and which address the store page opens. A
 * proposal manager looks once, at its scene's first frame, at play time, last result, earlier
 * rating, number of requests and the next due time. A request raises the count and stores a due
 * time one day ahead, which the manager of the next scene reads back. Tests move through the days
 * by changing `now` between scenes, as each manager's clock reads that field.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "LocalTimes.h"
#include "engine/platform/Settings.h"
#include "framework/PlayerInfo.h"
#include "gameplay/start/ProposalManager.h"
#include "src/framework/FrameworkFixture.h"
#include "support/RecordingUrlOpener.h"

using namespace Vantrel;
using namespace std::chrono;
using start_tests::At;

namespace {

PlayerInfo& Player() {
    return PlayerInfo::Instance();
}

// A player who qualifies for a first request.
void MakeEligible() {
    // 301 seconds is just over the five minutes required. Together with a won battle that is
    // enough, as long as the store holds no request or rating yet.
    Player().SetSavedGameTime(301.0f);
    Player().SetLastGameWin(1);
}

// Each Scene() is a fresh battle scene whose proposal manager sees `now`.
class RateUsCheck : public framework_tests::FrameworkTest {
protected:
    LocalTime now = At(2024, 3, 7, 14, 5);
    int requests = 0;

    void Scene() {
        auto& manager = Make("Proposals").AddComponent<ProposalManager>();
        // Clock and listener are attached before the frame runs, because the check happens in that
        // frame and would otherwise use another clock and go uncounted.
        manager.clock = [this] { return now; };
        manager.OnRateUsRequested += [this] { ++requests; };
        Frames(1);
    }
};

// One stored player state and whether it must lead to a request. The win and the rating are whole
// numbers, as PlayerInfo takes them, with 1 for yes.
struct EligibilityCase {
    const char* name;
    float savedGameTime;
    int lastGameWin;
    int showCount;
    int rateUsUsed;
    const char* storedNext;
    bool requested;
};

}  // namespace

TEST_F(RateUsCheck, RequestsOnlyWhenEveryConditionHolds) {
    // Morning, so the stored texts read back as written.
    const char* past = "3/6/2024 02:05";
    // The limits differ at their edges. Play time must exceed 300 seconds, so 300 fails and 300.5
    // passes; the due time may equal the present, so 02:05 passes and 02:06 fails; and a count of
    // 3 ends the requests. The due time matters from the second request on.
    const EligibilityCase cases[] = {
        {"first request", 301, 1, 0, 0, "", true},
        {"exactly five minutes of play", 300, 1, 0, 0, "", false},
        {"barely over five minutes", 300.5f, 1, 0, 0, "", true},
        {"last battle lost", 301, 0, 0, 0, "", false},
        {"already rated", 301, 1, 0, 1, "", false},
        {"second request when due", 301, 1, 1, 0, past, true},
        {"third request when due", 301, 1, 2, 0, past, true},
        {"three requests made", 301, 1, 3, 0, past, false},
        {"due but last battle lost", 301, 0, 1, 0, past, false},
        {"due but already rated", 301, 1, 1, 1, past, false},
        {"due exactly now", 301, 1, 1, 0, "3/7/2024 02:05", true},
        {"due one minute from now", 301, 1, 1, 0, "3/7/2024 02:06", false},
        {"due tomorrow", 301, 1, 1, 0, "3/8/2024 01:00", false},
        {"no stored time after a request", 301, 1, 1, 0, "", false},
    };
    for (const EligibilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one fixture, so the store and the counter are cleared to keep one
        // case's request out of the next.
        store.DeleteAll();
        requests = 0;
        now = At(2024, 3, 7, 2, 5);
        Player().SetSavedGameTime(c.savedGameTime);
        Player().SetLastGameWin(c.lastGameWin);
        Player().SetRateUsShowCount(c.showCount);
        Player().SetRateUsUsed(c.rateUsUsed);
        if (*c.storedNext)
            Player().SetNextRateUsShowTime(c.storedNext);

        Scene();

        EXPECT_EQ(requests, c.requested ? 1 : 0);
        EXPECT_EQ(Player().RateUsShowCount(), c.showCount + (c.requested ? 1 : 0));
        // The new due time counts from the present and not from the old one: a request due on 3/6
        // and made on 3/7 stores 3/8. Without a request the stored text stays as it was.
        EXPECT_EQ(Player().NextRateUsShowTime(), c.requested ? "3/8/2024 02:05" : c.storedNext);
    }
}

TEST_F(RateUsCheck, TheThirdRequestIsTheLast) {
    MakeEligible();
    // The visits fall on March 7, 9, 11, 13, 15 and 17, each later than the time stored before it,
    // so only the limit of three can stop them. The third, on the 11th, stores the 12th.
    for (int day = 0; day < 6; ++day) {
        now = At(2024, 3, 7 + day * 2, 9, 0);
        Scene();
    }
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(Player().RateUsShowCount(), 3);
    EXPECT_EQ(Player().NextRateUsShowTime(), "3/12/2024 09:00");
}

TEST_F(RateUsCheck, ChecksOnceAtTheFirstFrameOfTheScene) {
    MakeEligible();
    Scene();
    Frames(3);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(Player().RateUsShowCount(), 1);
}

TEST_F(RateUsCheck, AnAfternoonRequestComesDueTwelveHoursEarly) {
    MakeEligible();
    // The stored text uses a 12-hour clock without a morning or afternoon mark. 15:30 is written
    // as 03:30 and read back as morning, so the next request comes due after 12 hours and not 24.
    now = At(2024, 3, 7, 15, 30);
    Scene();
    ASSERT_EQ(requests, 1);
    EXPECT_EQ(Player().NextRateUsShowTime(), "3/8/2024 03:30");
    EXPECT_EQ(ParseRateUsTime(Player().NextRateUsShowTime()), At(2024, 3, 8, 3, 30));

    now = At(2024, 3, 8, 3, 29);
    Scene();
    EXPECT_EQ(requests, 1);
    now = At(2024, 3, 8, 3, 30);
    Scene();
    EXPECT_EQ(requests, 2);
    // Nothing is lost for a morning request: 03:30 reads back as 03:30, a full day later.
    EXPECT_EQ(Player().NextRateUsShowTime(), "3/9/2024 03:30");
}

TEST_F(RateUsCheck, TheNextDayCrossesMonthAndYearEnds) {
    MakeEligible();
    // One day after December 31 carries into both month and year, and 23:15 becomes 11:15 in the
    // 12-hour text.
    now = At(2024, 12, 31, 23, 15);
    Scene();
    EXPECT_EQ(Player().NextRateUsShowTime(), "1/1/2025 11:15");
}

TEST_F(RateUsCheck, AStoredTimeOffThePatternEndsTheCheckWithoutWriting) {
    // The texts miss the pattern through an hour without its leading zero, an hour above 12,
    // another date order and no date at all. The first three name times before `now`, so a more
    // lenient reading would have led to a request.
    const char* texts[] = {"3/6/2024 2:05", "3/6/2024 14:05", "2024-03-06 02:05", "garbage"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        store.DeleteAll();
        requests = 0;
        MakeEligible();
        // With one request already made the check depends on the stored time. At a count of 0 it
        // would go ahead without one and the bad text would not be tested.
        Player().SetRateUsShowCount(1);
        Player().SetNextRateUsShowTime(text);

        Scene();

        EXPECT_EQ(requests, 0);
        EXPECT_EQ(Player().RateUsShowCount(), 1);
        EXPECT_EQ(Player().NextRateUsShowTime(), text);
    }
}

namespace {

class StorePage : public framework_tests::FrameworkTest {
protected:
    // Nothing passes this object to the manager; having it in the fixture is enough for opened
    // addresses to be recorded here.
    testing_support::RecordingUrlOpener opener;
};

}  // namespace

TEST_F(StorePage, OpensExactlyTheStoreAddress) {
    auto& manager = Make("Proposals").AddComponent<ProposalManager>();
    // The `?` and `&` would reveal an address that was escaped or cut short on its way to the
    // opener.
    manager.storeURL = "https://store.example.com/app?id=bowsiege&ref=rate";
    manager.OpenStoreURL();
    EXPECT_EQ(opener.opened, std::vector<std::string>{manager.storeURL});
}

TEST_F(StorePage, TheAddressDefaultsToTheStoreSetting) {
    engine::Settings previous = engine::Settings::Current();
    engine::Settings::Install(
        engine::Settings::Load(BOWSIEGE_SOURCE_DIR "/content/settings.json",
                               [](std::string_view name) -> std::optional<std::string> {
                                   // Overrides this one setting and leaves the others to the file.
                                   if (name == "BOWSIEGE_STORE_URL")
                                       return "https://store.example.com/bowsiege";
                                   return std::nullopt;
                               }));
    auto& manager = Make("Proposals").AddComponent<ProposalManager>();
    // The old settings can return before the checks because the manager took its address when it
    // was created; OpenStoreURL below still uses that one.
    engine::Settings::Install(previous);

    EXPECT_EQ(manager.storeURL, "https://store.example.com/bowsiege");
    manager.OpenStoreURL();
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://store.example.com/bowsiege"});
}
