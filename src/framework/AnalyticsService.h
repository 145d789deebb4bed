#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "framework/AnalyticsBackends.h"
#include "framework/AnalyticsParameters.h"
#include "framework/LevelService.h"
#include "framework/Singleton.h"

namespace Vantrel {

// The one place through which the game reports usage events, to the analytics
// SDK and to the engine's analytics. Turns the level sequence's notifications
// into "level_start" and "level_finish".
class AnalyticsService : public LazySingleton<AnalyticsService> {
public:
    // Follows the process's level sequence and the current world's game time;
    // reports to the engine's log until an SDK is installed.
    AnalyticsService();
    // For tools and tests: another level sequence (which must outlive the service)
    // and clock (game seconds).
    AnalyticsService(LevelService& levels, std::function<double()> engineTime);
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Replacing a back-end closes the old one (an SDK commits what it buffered).
    void SetSdk(std::unique_ptr<IAnalyticsSdk> sdk);
    void SetEngineAnalytics(std::unique_ptr<IEngineAnalytics> engineAnalytics);
    IAnalyticsSdk* Sdk() const { return sdk_.get(); }

    // Subscribes to the level sequence's start, failure and finish, once.
    void Setup();
    void Unsubscribe();
    bool SubscribedOnLevelEvents() const { return subscribedOnLevelEvents; }

    void ReportEvent(const std::string& id);
    void ReportEvent(const std::string& id, const AnalyticsParameters& parameters);

    void SendLevelStarted(const LevelInfo& info);
    void SendLevelFailed(const LevelInfo& info);
    void SendLevelCompleted(const LevelInfo& info);
    // A level left unfinished in an earlier run: `time` is its saved duration in
    // seconds, `progress` its saved progress (0..1).
    void SendLevelLeave(const LevelInfo& info, float time, float progress);
    void SendTutorialEvent(const std::string& name);

    // Game seconds at the last level start; 0 until a level starts in this run.
    float LevelStartTime() const { return levelStartTime; }

private:
    AnalyticsParameters LevelParameters(const LevelInfo& info) const;
    void SendLevelFinish(const LevelInfo& info, const char* result, AnalyticsValue progress,
                         int time);
    void Flush();
    float Now() const;

    LevelService* levels_;
    std::function<double()> engineTime_;
    std::unique_ptr<IAnalyticsSdk> sdk_;
    std::unique_ptr<IEngineAnalytics> engineAnalytics_;
    float levelStartTime = 0;
    bool subscribedOnLevelEvents = false;
    engine::EventToken startedToken_ = 0, failedToken_ = 0, finishedToken_ = 0;
};

}  // namespace Vantrel
