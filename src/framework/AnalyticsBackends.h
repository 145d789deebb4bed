#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/AnalyticsParameters.h"

namespace Vantrel {

// The analytics SDK, as the game uses it.
class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    virtual void ReportEvent(const std::string& name) = 0;
    virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    // Sends the buffered events now.
    virtual void SendBufferedEvents() = 0;
};

// The engine's own analytics service.
class IEngineAnalytics {
public:
    virtual ~IEngineAnalytics() = default;
    virtual void CustomEvent(const std::string& name) = 0;
    virtual void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

// The SDK adapter: events go into a SQLite table in the data folder. Reported
// events are buffered in an open transaction; sending them commits it (and so
// does closing the adapter). If the file cannot be used, an error naming it is
// logged and events are dropped: analytics never stops the game.
class SqliteAnalyticsSdk final : public IAnalyticsSdk {
public:
    static constexpr const char* EVENTS_FILE = "analytics.db";

    // `wallClock` gives seconds since 1970 (the system clock by default).
    explicit SqliteAnalyticsSdk(const std::filesystem::path& dataFolder,
                                std::function<double()> wallClock = {});
    ~SqliteAnalyticsSdk() override;
    SqliteAnalyticsSdk(const SqliteAnalyticsSdk&) = delete;
    SqliteAnalyticsSdk& operator=(const SqliteAnalyticsSdk&) = delete;

    void ReportEvent(const std::string& name) override;
    void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void SendBufferedEvents() override;

    bool IsOpen() const;
    const std::filesystem::path& File() const { return file_; }

private:
    struct Db;
    bool Open();
    void Insert(const std::string& name, const std::string& parameters);

    std::filesystem::path file_;
    std::function<double()> wallClock_;
    std::unique_ptr<Db> db_;
};

// The engine analytics adapter: one information line in the engine's log per event.
class LogEngineAnalytics final : public IEngineAnalytics {
public:
    void CustomEvent(const std::string& name) override;
    void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override;
};

}  // namespace Vantrel
