/*
 * Tests the controller that ties a battle scene's level to the level service and to analytics,
 * both shared by the whole process. A test stores a level index, creates the controller and raises
 * the level's events by hand. The controller passes them on to the service, and the results show
 * up in the stored preferences and in a recorder that takes the place of the analytics SDK. As the
 * services outlive each test, the fixture installs the recorder before the controller exists and
 * removes it at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/LevelCatalogue.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "framework/AnalyticsService.h"
#include "framework/StoredKeys.h"
#include "gameplay/level/LevelController.h"
#include "src/framework/FrameworkFixture.h"

using namespace Bowsiege;
using Vantrel::AnalyticsParameters;
using Vantrel::AnalyticsService;
using Vantrel::LevelService;
using Vantrel::StoredKeys::CURRENT_LEVEL;
using Vantrel::StoredKeys::LEVELS_PLAYED;

namespace {

// The shipped packs hold 10, 11 and 12 levels.
constexpr int SHIPPED_LEVELS = 33;

// A battle level whose enemy has `enemyHealthLeft` of its initial health.
class ControlledLevel final : public engine::Cloneable<ControlledLevel, engine::Behaviour>,
                              public IBattleLevel {
public:
    engine::Ref<engine::SceneObject> enemyCastle;
    // A share from 0 to 1; a loss reports 1 minus this as its progress.
    float enemyHealthLeft = 1;
    int flagUpdates = 0;
    void UpdateFlags() override { ++flagUpdates; }
    float EnemyPercentTotalHealth() const override { return enemyHealthLeft; }
    const engine::SceneObject* EnemyCastleObject() const override { return enemyCastle.Get(); }
};

struct ReportedEvent {
    std::string name;
    AnalyticsParameters parameters;
};

// Writes into a list it does not own, so the list must outlive it.
class ReportingSdk final : public Vantrel::IAnalyticsSdk {
public:
    explicit ReportingSdk(std::vector<ReportedEvent>& events) : events_(events) {}
    void ReportEvent(const std::string& name) override { events_.push_back({name, {}}); }
    void ReportEvent(const std::string& name, const AnalyticsParameters& p) override {
        events_.push_back({name, p});
    }
    void SendBufferedEvents() override {}

private:
    std::vector<ReportedEvent>& events_;
};

// Loaded on the first call and kept for the rest of the run, so the tests share one read-only copy
// instead of reading the files each time.
const engine::ContentSet& ShippedContent() {
    static const engine::ContentSet content =
        GameContent::Load(std::filesystem::path(BOWSIEGE_SOURCE_DIR) / "content");
    return content;
}

// A battle scene's level (its enemy in the castle Keep_Enemy(Clone)) beside the shipped
// catalogue, the process's level sequence and analytics reporting to a recorder.
class BattleSceneController : public framework_tests::FrameworkTest {
protected:
    LevelCatalogue catalogue{world, ShippedContent()};
    ControlledLevel* level = nullptr;
    std::vector<ReportedEvent> events;

    void SetUp() override {
        FrameworkTest::SetUp();
        AnalyticsService::Instance().SetSdk(std::make_unique<ReportingSdk>(events));
        level = &Make("Level").AddComponent<ControlledLevel>();
        level->enemyCastle = engine::Ref<engine::SceneObject>(&Make("Keep_Enemy(Clone)"));
    }
    void TearDown() override {
        AnalyticsService::Instance().Unsubscribe();
        // The recorder holds a reference to events, a member of this fixture, so the service has
        // to let go of it before the fixture is destroyed.
        AnalyticsService::Instance().SetSdk(nullptr);
        FrameworkTest::TearDown();
    }
    LevelController& MakeController() {
        engine::SceneObject& holder = Make("Level Controller");
        holder.SetActive(false);  // created once its catalogue is set, as a scene would author it
        auto& controller = holder.AddComponent<LevelController>();
        controller.levelCollection = &catalogue.Collection();
        holder.SetActive(true);
        return controller;
    }
    // Needs at least one event, since back() on an empty vector is undefined; the tests assert
    // that first.
    const ReportedEvent& LastEvent() const { return events.back(); }
};

// The parameter must hold exactly the type T, as nothing is converted. If it is missing or of
// another kind, the test is marked as failed but goes on with a default value.
template <class T>
T Parameter(const ReportedEvent& event, const char* name) {
    const Vantrel::AnalyticsValue* value = event.parameters.Find(name);
    if (!value || !std::holds_alternative<T>(*value)) {
        ADD_FAILURE() << event.name << " has no " << name << " of the expected kind";
        return T{};
    }
    return std::get<T>(*value);
}

}  // namespace

TEST_F(BattleSceneController, CreationSetsTheSequenceUpFromTheStoredIndexAndPaintsTheFlags) {
    // The first pack holds 10 levels, so index 11 is level 11 - 10 = 1 of the second pack, which
    // has 11.
    engine::Preferences::SetInt(CURRENT_LEVEL, 11);
    MakeController();
    Vantrel::LevelSequenceInfo info = LevelService::Instance().CurrentSequenceInfo();
    EXPECT_EQ(info.pack, 1);
    EXPECT_EQ(info.levelInPack, 1);
    EXPECT_EQ(info.totalLevelsInPack, 11);
    EXPECT_EQ(info.loop, 1);
    EXPECT_TRUE(AnalyticsService::Instance().SubscribedOnLevelEvents());
    EXPECT_EQ(level->flagUpdates, 1);
    // One handler on each event shows that the controller has subscribed, and has done so once.
    EXPECT_EQ(level->OnLevelStarted.Count(), 1u);
    EXPECT_EQ(level->OnLevelCompleted.Count(), 1u);
    EXPECT_EQ(level->OnLevelFailed.Count(), 1u);
}

TEST_F(BattleSceneController, AStartIsCountedAndReportedWithTheCastleAndType) {
    engine::Preferences::SetInt(CURRENT_LEVEL, 11);  // the second pack's Gold level
    engine::Preferences::SetInt(LEVELS_PLAYED, 20);
    MakeController();
    level->OnLevelStarted.Raise();
    EXPECT_EQ(engine::Preferences::GetInt(LEVELS_PLAYED, 0), 21);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(LastEvent().name, "level_start");
    EXPECT_EQ(Parameter<std::string>(LastEvent(), "level_name"), "keep");
    EXPECT_EQ(Parameter<std::string>(LastEvent(), "level_type"), "gold");
    // The reported number counts from 1, so index 11 becomes 12. The count of levels played goes
    // from 20 to 21 before the report is made, so it includes this start.
    EXPECT_EQ(Parameter<int32_t>(LastEvent(), "level_number"), 12);
    EXPECT_EQ(Parameter<int32_t>(LastEvent(), "level_count"), 21);
}

TEST_F(BattleSceneController, AWinAdvancesTheStoredLevelAndEndsTheAnalyticsSubscription) {
    engine::Preferences::SetInt(CURRENT_LEVEL, SHIPPED_LEVELS - 1);  // the last Boss
    MakeController();
    level->OnLevelStarted.Raise();
    level->OnLevelCompleted.Raise();
    // The stored index moves on to 33 and does not return to 0; the wrap to the first pack happens
    // when the index is read.
    EXPECT_EQ(engine::Preferences::GetInt(CURRENT_LEVEL, 0), SHIPPED_LEVELS);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(LastEvent().name, "level_finish");
    EXPECT_EQ(Parameter<std::string>(LastEvent(), "result"), "win");
    // The report describes the level just won, although the stored index already points at the
    // next one.
    EXPECT_EQ(Parameter<std::string>(LastEvent(), "level_type"), "boss");
    EXPECT_FALSE(AnalyticsService::Instance().SubscribedOnLevelEvents());

    const size_t reported = events.size();
    LevelService::Instance().LevelStarted();
    EXPECT_EQ(events.size(), reported) << "analytics waits for the next battle scene";
}

TEST_F(BattleSceneController, ALossReportsTheShareOfEnemyHealthDestroyedAndKeepsTheLevel) {
    struct Case {
        float enemyHealthLeft;
        float progress;
        int reported;
    };
    // The percentage is cut off, not rounded: 1 - 0.544 = 0.456 is reported as 45, where rounding
    // would give 46.
    const Case cases[] = {{0.544f, 0.456f, 45}, {1.0f, 0.0f, 0}, {0.0f, 1.0f, 100}};
    for (const Case& c : cases) {
        engine::Preferences::SetInt(CURRENT_LEVEL, 4);
        // Each case needs a new controller, because the loss ends the analytics subscription and
        // creating a controller starts it again.
        LevelController& controller = MakeController();
        std::vector<float> failed;
        auto token = LevelService::Instance().OnLevelFailed +=
            [&failed](const Vantrel::LevelInfo& info) { failed.push_back(info.progress); };
        level->enemyHealthLeft = c.enemyHealthLeft;
        level->OnLevelFailed.Raise();
        // The service outlives this loop, so the handler must go before the list it captured by
        // reference does.
        LevelService::Instance().OnLevelFailed -= token;

        ASSERT_EQ(failed.size(), 1u) << c.enemyHealthLeft;
        EXPECT_NEAR(failed[0], c.progress, 1e-6) << c.enemyHealthLeft;
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(Parameter<std::string>(LastEvent(), "result"), "lose");
        EXPECT_EQ(Parameter<int32_t>(LastEvent(), "progress"), c.reported) << c.enemyHealthLeft;
        EXPECT_EQ(engine::Preferences::GetInt(CURRENT_LEVEL, 0), 4);
        EXPECT_FALSE(AnalyticsService::Instance().SubscribedOnLevelEvents());
        // The level is shared by all the cases; destroying the controller takes its handlers off
        // the level, so the next case is answered by one controller only.
        world.DestroyImmediate(controller.Owner());
    }
}

TEST_F(BattleSceneController, ServiceReadsTheStoredIndexAgain) {
    MakeController();
    // Changed after the controller was created, so the values below show that Service() does not
    // keep the old index. 33 + 2 is the third level of the second loop.
    engine::Preferences::SetInt(CURRENT_LEVEL, SHIPPED_LEVELS + 2);
    LevelController* controller = LevelController::Instance();
    ASSERT_NE(controller, nullptr);
    Vantrel::LevelSequenceInfo info = controller->Service().CurrentSequenceInfo();
    EXPECT_EQ(info.pack, 3) << "past the last pack, the first again";
    EXPECT_EQ(info.levelInPack, 2);
    EXPECT_EQ(info.loop, 2);
    EXPECT_EQ(info.totalLevelsInPack, 10);
}

TEST_F(BattleSceneController, AControllerThatIsGoneHearsTheLevelNoMore) {
    LevelController& controller = MakeController();
    world.DestroyImmediate(controller.Owner());
    EXPECT_TRUE(level->OnLevelStarted.Empty());
    // Raising an event without handlers does no harm, and the count below stays at 0 because
    // nobody listens.
    level->OnLevelStarted.Raise();
    EXPECT_EQ(engine::Preferences::GetInt(LEVELS_PLAYED, 0), 0);

    LevelController& second = MakeController();
    // From here on the level pointer is stale; TearDown does not use it.
    world.DestroyImmediate(level->Owner());
    world.DestroyImmediate(second.Owner());  // after its level: nothing to unsubscribe from
}

TEST_F(BattleSceneController, NewLevelSceneLoadsTheBattleSceneOrTheOneNamed) {
    // The builders are empty, so a scene loaded here has no controller of its own and the instance
    // must be null afterwards.
    world.RegisterScene(LevelController::BATTLE_SCENE, "Battle", [](engine::Scene&) {});
    world.RegisterScene(5, "Sandbox", [](engine::Scene&) {});
    MakeController().NewLevelScene();
    EXPECT_NE(world.ActiveScene().BuildIndex(), 1) << "the load waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(world.ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(LevelController::Instance(), nullptr) << "it went with its scene";

    MakeController().NewLevelScene(SceneReference{"Sandbox"});
    Frames(1);
    EXPECT_EQ(world.ActiveScene().Name(), "Sandbox");

    // Capturing starts before the request, so the error is caught whether it is logged at the call
    // or in the next frame. The failed load must leave Sandbox active.
    engine::LogCapture log;
    MakeController().NewLevelScene(SceneReference{"Nowhere"});
    Frames(1);
    EXPECT_EQ(world.ActiveScene().Name(), "Sandbox");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Scene \"Nowhere\" is not registered; register it first with "
                             "World::RegisterScene(buildIndex, \"Nowhere\", builder)"));
}
