#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "FrameworkFixture.h"
#include "engine/core/Log.h"
#include "framework/AnalyticsBackends.h"
#include "framework/AnalyticsService.h"
#include "framework/EventLog.h"

using namespace Vantrel;
using framework_tests::TempFolder;

namespace {

class EventStore : public ::testing::Test {
protected:
    TempFolder folder;
    double clock = 1798016400;  // 2026-12-23T09:00:00Z
    std::unique_ptr<SqliteAnalyticsSdk> Open() {
        return std::make_unique<SqliteAnalyticsSdk>(folder.Path(), [this] { return clock; });
    }
    std::string Print(bool summary, int* code = nullptr) {
        std::ostringstream out, err;
        int rc = PrintEvents(folder.Path(), summary, out, err);
        if (code)
            *code = rc;
        return out.str() + err.str();
    }
};

}  // namespace

TEST_F(EventStore, ReportedEventsAreVisibleOnlyOnceSent) {
    auto sdk = Open();
    ASSERT_TRUE(sdk->IsOpen());
    sdk->ReportEvent("buy_gear_coins");
    EXPECT_EQ(Print(false), "");
    sdk->SendBufferedEvents();
    EXPECT_EQ(Print(false), "2026-12-23T09:00:00Z buy_gear_coins {}\n");
}

TEST_F(EventStore, PrintsEventsOldestFirstWithTheirParametersAndKinds) {
    auto sdk = Open();
    sdk->ReportEvent("level_start", {{"level_number", 1}, {"level_name", std::string("draka")}});
    clock += 61;
    sdk->ReportEvent("level_finish",
                     {{"result", std::string("win")}, {"progress", 100.0f}, {"time", 61}});
    clock += 1;
    sdk->ReportEvent("give_x2_result");
    sdk->SendBufferedEvents();
    EXPECT_EQ(
        Print(false),
        "2026-12-23T09:00:00Z level_start {\"level_number\":1,\"level_name\":\"draka\"}\n"
        "2026-12-23T09:01:01Z level_finish {\"result\":\"win\",\"progress\":100.0,\"time\":61}\n"
        "2026-12-23T09:01:02Z give_x2_result {}\n");
}

TEST_F(EventStore, ClosingTheAdapterKeepsWhatWasBuffered) {
    Open()->ReportEvent("close_bomb_ads_popup");
    EXPECT_EQ(Print(false), "2026-12-23T09:00:00Z close_bomb_ads_popup {}\n");
    // A second run appends to the same table.
    Open()->ReportEvent("see_bombs_ads_popup");
    EXPECT_NE(Print(false).find("see_bombs_ads_popup"), std::string::npos);
}

TEST_F(EventStore, SummaryCountsEventsByNameAndFinishesByResult) {
    // A data folder filled the way the game fills it: through the analytics service.
    LevelService levels;
    double now = 0;
    AnalyticsService analytics(levels, [&] { return now; });
    analytics.SetSdk(Open());
    analytics.SetEngineAnalytics(nullptr);
    struct Catalogue final : ILevelCollection, ILevelPack {
        int PacksCount() const override { return 1; }
        const ILevelPack& GetPack(int) const override { return *this; }
        int LevelsCount() const override { return 5; }
        std::string GetLevelName(int) const override { return "castle"; }
        std::string GetLevelType(int) const override { return "default"; }
    } catalogue;
    engine::PreferencesStore store;
    auto* previous = engine::Preferences::Install(&store);
    levels.Setup(catalogue);
    analytics.Setup();
    for (bool win : {true, false, true, true}) {
        levels.LevelStarted();
        now += 30;
        if (win)
            levels.LevelFinished();
        else
            levels.LevelFailed(0.5f);
    }
    analytics.ReportEvent("give_x2_result");
    analytics.SetSdk(nullptr);  // the run ends
    engine::Preferences::Install(previous);

    EXPECT_EQ(Print(true),
              "9 events\n"
              "give_x2_result: 1\n"
              "level_finish: 4\n"
              "  result lose: 1\n"
              "  result win: 3\n"
              "level_start: 4\n");
}

TEST_F(EventStore, AFolderWithoutEventsSaysSo) {
    int code = -1;
    EXPECT_EQ(Print(true, &code),
              "No analytics events recorded in " + folder.Path().string() + "\n");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / SqliteAnalyticsSdk::EVENTS_FILE));
}

TEST_F(EventStore, AnUnreadableFileIsMovedAsideAndANewOneStarted) {
    {
        std::ofstream junk(folder.Path() / SqliteAnalyticsSdk::EVENTS_FILE);
        junk << "this is not a database, just some text that is long enough to look like a "
                "header......";
    }
    int code = -1;
    EXPECT_NE(Print(false, &code).find("Cannot read the analytics events"), std::string::npos);
    EXPECT_EQ(code, 1);

    engine::LogCapture log;
    auto sdk = Open();
    EXPECT_TRUE(sdk->IsOpen());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "moved it to"), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "analytics.db.broken"));
    sdk->ReportEvent("buy_army_coins");
    sdk->SendBufferedEvents();
    EXPECT_EQ(Print(false), "2026-12-23T09:00:00Z buy_army_coins {}\n");
}
