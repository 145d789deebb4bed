/*
 * Puts recorders in place of both analytics back-ends, raises level events and checks what
 * arrives, in which order and with which parameters. LevelService raises the events, and
 * AnalyticsService, subscribed by Setup, turns them into named events for the two back-ends. Both
 * recorders append to one vector, which keeps the order across them visible. The service reads its
 * time from a variable that the tests set by hand, so durations come out exact. The log-writing
 * adapter is tested by itself at the end, without the fixture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/core/Log.h"
#include "framework/AnalyticsService.h"

using namespace Vantrel;
using framework_tests::FrameworkTest;

namespace {

// Records what reaches a back-end, and through which operation.
struct Recorded {
    std::string via;
    std::string name;
    // Empty when the name-only operation was called, which differs from a call with an empty set
    // of parameters.
    std::optional<AnalyticsParameters> parameters;
};

class RecordingSdk final : public IAnalyticsSdk {
public:
    explicit RecordingSdk(std::vector<Recorded>& log) : log_(log) {}
    void ReportEvent(const std::string& name) override {
        log_.push_back({"sdk", name, std::nullopt});
    }
    void ReportEvent(const std::string& name, const AnalyticsParameters& p) override {
        log_.push_back({"sdk", name, p});
    }
    // Recorded like an event under a name in parentheses, so that tests can see where in the
    // sequence the send came.
    void SendBufferedEvents() override { log_.push_back({"sdk", "(send)", std::nullopt}); }

private:
    std::vector<Recorded>& log_;
};

class RecordingEngine final : public IEngineAnalytics {
public:
    explicit RecordingEngine(std::vector<Recorded>& log) : log_(log) {}
    void CustomEvent(const std::string& name) override {
        log_.push_back({"engine", name, std::nullopt});
    }
    void CustomEvent(const std::string& name, const AnalyticsParameters& p) override {
        log_.push_back({"engine", name, p});
    }

private:
    std::vector<Recorded>& log_;
};

// Serves as the collection and as its single pack: GetPack returns the object itself, and every
// index gives the same name and type.
class OnePack final : public ILevelPack, public ILevelCollection {
public:
    int LevelsCount() const override { return 10; }
    std::string GetLevelName(int) const override { return "castle_a"; }
    std::string GetLevelType(int) const override { return "gold"; }
    int PacksCount() const override { return 1; }
    const ILevelPack& GetPack(int) const override { return *this; }
};

class Analytics : public FrameworkTest {
protected:
    // Declared before analytics and so destroyed after it: the recorders handed to analytics keep
    // references to this vector.
    std::vector<Recorded> log;
    double now = 0;
    LevelService levels;
    // The lambda reads now at the moment of the call, so a test moves time by assigning to it.
    AnalyticsService analytics{levels, [this] { return now; }};
    OnePack catalogue;

    void SetUp() override {
        FrameworkTest::SetUp();
        // The recorders and the catalogue are in place before Setup subscribes the service to the
        // level events.
        analytics.SetSdk(std::make_unique<RecordingSdk>(log));
        analytics.SetEngineAnalytics(std::make_unique<RecordingEngine>(log));
        levels.Setup(catalogue);
        analytics.Setup();
    }
    // The pointers lead into log, so they are good only until the next recorded entry, which may
    // move the vector's storage.
    std::vector<const Recorded*> Named(const std::string& name) const {
        std::vector<const Recorded*> out;
        for (auto& r : log)
            if (r.name == name)
                out.push_back(&r);
        return out;
    }
    // The values fixed here follow from OnePack and from a level service that starts afresh; the
    // number counts from 1.
    static AnalyticsParameters Common(int number, int count) {
        return {{"level_number", number},
                {"level_name", std::string("castle_a")},
                {"level_count", count},
                {"level_diff", std::string("medium")},
                {"level_type", std::string("gold")},
                {"game_mode", std::string("classic")}};
    }
};

}  // namespace

TEST_F(Analytics, FirstLevelStartReportsNumberAndCountOneToBothBackEndsAndSends) {
    now = 12.5;
    levels.LevelStarted();
    // One entry from the SDK, one from the engine and one for the send.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].via, "sdk");
    EXPECT_EQ(log[0].name, "level_start");
    EXPECT_EQ(log[1].via, "engine");
    EXPECT_EQ(log[1].name, "level_start");
    EXPECT_EQ(log[2].name, "(send)");
    ASSERT_TRUE(log[0].parameters);
    EXPECT_EQ(*log[0].parameters, Common(1, 1));
    EXPECT_EQ(*log[1].parameters, Common(1, 1));
    EXPECT_FLOAT_EQ(analytics.LevelStartTime(), 12.5f);
}

TEST_F(Analytics, FinishParametersFollowTheResult) {
    struct Case {
        const char* name;
        void (*finish)(LevelService&);
        // What a finish adds to the parameters of its start. Fractions are cut, not rounded: 183.7
        // - 100 = 83.7 gives a time of 83, and 0.456 gives a progress of 45.
        AnalyticsParameters tail;
        const char* progressKind;
    };
    // Started at 100 s; the level ends 83.7 s later.
    const Case cases[] = {
        {"win",
         [](LevelService& l) { l.LevelFinished(); },
         {{"result", std::string("win")}, {"progress", 100.0f}, {"continue", 0}, {"time", 83}},
         "float"},
        {"lose",
         [](LevelService& l) { l.LevelFailed(0.456f); },
         {{"result", std::string("lose")}, {"progress", 45}, {"continue", 0}, {"time", 83}},
         "int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing makes the first "level_start" found below the one of this case.
        log.clear();
        now = 100;
        levels.LevelStarted();
        // Taken from the recorded start instead of Common, because the level service carries its
        // state over from the previous case. It is a copy, so later entries in log cannot disturb
        // it.
        AnalyticsParameters expected = *Named("level_start")[0]->parameters;
        now = 183.7;
        c.finish(levels);
        auto finishes = Named("level_finish");
        ASSERT_EQ(finishes.size(), 2u);  // SDK and engine
        for (auto& [name, value] : c.tail.Items()) expected.Set(name, value);
        EXPECT_EQ(*finishes[0]->parameters, expected);
        EXPECT_EQ(*finishes[1]->parameters, expected);
        EXPECT_EQ(log.back().name, "(send)");
        // The kinds matter: 100.0 is a float on a win, progress is an integer otherwise.
        EXPECT_STREQ(KindName(*finishes[0]->parameters->Find("progress")), c.progressKind);
    }
}

TEST_F(Analytics, LevelLeftInAnEarlierRunReportsItsSavedDurationAndProgress) {
    now = 3;  // a new run: no level has started yet
    // The duration and progress passed in are used, not the clock at 3: 41.9 becomes 41, and 0.999
    // becomes 99 rather than 100. Level index 0 is reported as number 1, and the count is 0 as
    // nothing was started.
    analytics.SendLevelLeave(levels.GetLevelInfo(0, "castle_a", "gold"), 41.9f, 0.999f);
    auto finishes = Named("level_finish");
    ASSERT_EQ(finishes.size(), 2u);
    AnalyticsParameters expected = Common(1, 0);
    expected.Set("result", std::string("leave"))
        .Set("progress", 99)
        .Set("continue", 0)
        .Set("time", 41);
    EXPECT_EQ(*finishes[0]->parameters, expected);
}

TEST_F(Analytics, EventWithoutParametersUsesTheNameOnlyOperationsAndIsNotSentAtOnce) {
    analytics.ReportEvent("give_x2_result");
    // Two entries mean one for each back-end and no "(send)".
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].via, "sdk");
    EXPECT_FALSE(log[0].parameters);
    EXPECT_EQ(log[1].via, "engine");
    EXPECT_FALSE(log[1].parameters);
}

TEST_F(Analytics, SettingUpTwiceLeavesOneSubscriptionToEachLevelEvent) {
    // SetUp has already called Setup, so these are the second and third calls.
    analytics.Setup();
    analytics.Setup();
    levels.LevelStarted();
    levels.LevelFailed(0.1f);
    levels.LevelFinished();
    // One start reaches two back-ends, giving 2; a failure and a win give 4 finishes. A new
    // subscription on each Setup would give 6 and 12.
    EXPECT_EQ(Named("level_start").size(), 2u);
    EXPECT_EQ(Named("level_finish").size(), 4u);
    EXPECT_EQ(levels.OnLevelStarted.Count(), 1u);
    EXPECT_EQ(levels.OnLevelFailed.Count(), 1u);
    EXPECT_EQ(levels.OnLevelFinished.Count(), 1u);
}

TEST_F(Analytics, UnsubscribedServiceIgnoresTheLevelSequence) {
    analytics.Unsubscribe();
    levels.LevelStarted();
    levels.LevelFinished();
    // An empty log also shows that no send took place.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(analytics.SubscribedOnLevelEvents());
}

TEST_F(Analytics, TutorialStepIsReportedAndSent) {
    analytics.SendTutorialEvent("aim");
    // SDK, engine, then the send, as for a level start.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].name, "tutorial");
    EXPECT_EQ(*log[0].parameters, (AnalyticsParameters{{"step_name", std::string("aim")}}));
    EXPECT_EQ(log[2].name, "(send)");
}

TEST(EngineAnalyticsAdapter, WritesOneInfoLinePerEvent) {
    engine::LogCapture capture;
    LogEngineAnalytics adapter;
    adapter.CustomEvent("see_bombs_ads_popup");
    adapter.CustomEvent("rate_us",
                        {{"rate_result", 4}, {"show_reason", std::string("first_appearance")}});
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(capture.Entries()[0].text, "Analytics event see_bombs_ads_popup");
    // Parameters follow the name as a JSON object, with numbers bare and strings quoted; without
    // parameters the line ends after the name.
    EXPECT_EQ(capture.Entries()[1].text,
              "Analytics event rate_us {\"rate_result\":4,\"show_reason\":\"first_appearance\"}");
}
