/*
 * Listens to the level sequence and turns its notifications into events that go first to the SDK
 * and then to the engine's analytics, whichever of them is installed. Setup makes the
 * subscriptions. A level start stores the game time, and the later finish or failure subtracts it
 * to get the duration. The level and tutorial senders flush the SDK after each event, while a
 * plain ReportEvent leaves sending to the SDK.
 */
#include "framework/AnalyticsService.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Vantrel {

namespace {
double CurrentGameTime() {
    return engine::World::HasCurrent() ? engine::Time::GameTime() : 0.0;
}
}  // namespace

AnalyticsService::AnalyticsService()
    : AnalyticsService(LevelService::Instance(), CurrentGameTime) {}

AnalyticsService::AnalyticsService(LevelService& levels, std::function<double()> engineTime)
    : levels_(&levels),
      engineTime_(std::move(engineTime)),
      engineAnalytics_(std::make_unique<LogEngineAnalytics>()) {}

// The handlers capture this, so they must be gone before the object is. This also runs when Setup
// was never called, with all tokens still 0.
AnalyticsService::~AnalyticsService() {
    Unsubscribe();
}

void AnalyticsService::SetSdk(std::unique_ptr<IAnalyticsSdk> sdk) {
    sdk_ = std::move(sdk);
}

void AnalyticsService::SetEngineAnalytics(std::unique_ptr<IEngineAnalytics> engineAnalytics) {
    engineAnalytics_ = std::move(engineAnalytics);
}

float AnalyticsService::Now() const {
    return float(engineTime_ ? engineTime_() : 0.0);
}

void AnalyticsService::Setup() {
    // A second Setup drops the old handlers first; otherwise each level event would be reported
    // twice.
    if (subscribedOnLevelEvents)
        Unsubscribe();
    startedToken_ = levels_->OnLevelStarted.Subscribe([this](const LevelInfo& info) {
        // Stored before the report, since the win and loss durations are measured from it.
        levelStartTime = Now();
        SendLevelStarted(info);
    });
    failedToken_ =
        levels_->OnLevelFailed.Subscribe([this](const LevelInfo& info) { SendLevelFailed(info); });
    finishedToken_ = levels_->OnLevelFinished.Subscribe(
        [this](const LevelInfo& info) { SendLevelCompleted(info); });
    subscribedOnLevelEvents = true;
}

void AnalyticsService::Unsubscribe() {
    levels_->OnLevelStarted.Unsubscribe(startedToken_);
    levels_->OnLevelFailed.Unsubscribe(failedToken_);
    levels_->OnLevelFinished.Unsubscribe(finishedToken_);
    startedToken_ = failedToken_ = finishedToken_ = 0;
    subscribedOnLevelEvents = false;
}

void AnalyticsService::ReportEvent(const std::string& id) {
    if (sdk_)
        sdk_->ReportEvent(id);
    if (engineAnalytics_)
        engineAnalytics_->CustomEvent(id);
}

void AnalyticsService::ReportEvent(const std::string& id, const AnalyticsParameters& parameters) {
    if (sdk_)
        sdk_->ReportEvent(id, parameters);
    if (engineAnalytics_)
        engineAnalytics_->CustomEvent(id, parameters);
}

void AnalyticsService::Flush() {
    if (sdk_)
        sdk_->SendBufferedEvents();
}

// The block shared by level_start and level_finish. Numbers are cast to int32_t so that the
// variant holds them as integers rather than floats.
AnalyticsParameters AnalyticsService::LevelParameters(const LevelInfo& info) const {
    AnalyticsParameters p;
    p.Set("level_number", int32_t(info.levelNumber));
    p.Set("level_name", info.levelName);
    p.Set("level_count", int32_t(info.levelsPlayed));
    p.Set("level_diff", std::string("medium"));
    p.Set("level_type", info.levelType);
    p.Set("game_mode", std::string("classic"));
    return p;
}

void AnalyticsService::SendLevelStarted(const LevelInfo& info) {
    ReportEvent("level_start", LevelParameters(info));
    Flush();
}

// Appends the outcome to the shared block. The caller picks the kind of progress, and the variant
// carries it unchanged to the back-ends.
void AnalyticsService::SendLevelFinish(const LevelInfo& info, const char* result,
                                       AnalyticsValue progress, int time) {
    AnalyticsParameters p = LevelParameters(info);
    p.Set("result", std::string(result));
    p.Set("progress", std::move(progress));
    p.Set("continue", int32_t(info.continues));
    p.Set("time", int32_t(time));
    ReportEvent("level_finish", p);
    Flush();
}

void AnalyticsService::SendLevelCompleted(const LevelInfo& info) {
    // 100.0f makes progress a float here. The duration loses its fraction: a start at 12.5 and a
    // finish at 50.0 give 37.
    SendLevelFinish(info, "win", 100.0f, int(Now() - levelStartTime));
}

void AnalyticsService::SendLevelFailed(const LevelInfo& info) {
    // Progress is a truncated whole percentage: 0.756 is reported as 75.
    SendLevelFinish(info, "lose", int32_t(info.progress * 100), int(Now() - levelStartTime));
}

void AnalyticsService::SendLevelLeave(const LevelInfo& info, float time, float progress) {
    // levelStartTime is 0 until a level starts in this run, so a saved duration of 42.7 is
    // reported as 42. After a start, that start time would be subtracted from it, so call this
    // before the first one.
    SendLevelFinish(info, "leave", int32_t(progress * 100), int(time - levelStartTime));
}

void AnalyticsService::SendTutorialEvent(const std::string& name) {
    ReportEvent("tutorial", AnalyticsParameters{{"step_name", name}});
    Flush();
}

}  // namespace Vantrel
