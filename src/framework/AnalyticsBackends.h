#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/StoreFile.h"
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
// events are buffered in memory; sending them writes them in one transaction
// (and so does closing the adapter). A file that SQLite finds damaged or that
// is not ours is moved aside (file.broken, with its journals) and a new one
// started; a file still locked by another process after the lock wait is left
// alone and the run's events are dropped with an error: analytics never stops
// the game for those. A file the game may not read or write throws
// engine::StoreAccessError, moving nothing.
class SqliteAnalyticsSdk final : public IAnalyticsSdk {
public:
    static constexpr const char* EVENTS_FILE = "analytics.db";

    // `wallClock` gives seconds since 1970 (the system clock by default).
    explicit SqliteAnalyticsSdk(const std::filesystem::path& dataFolder,
                                std::function<double()> wallClock = {},
                                std::chrono::milliseconds lockWait = engine::STORE_LOCK_WAIT);
    ~SqliteAnalyticsSdk() override;
    SqliteAnalyticsSdk(const SqliteAnalyticsSdk&) = delete;
    SqliteAnalyticsSdk& operator=(const SqliteAnalyticsSdk&) = delete;

    void ReportEvent(const std::string& name) override;
    void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    // Events that could not be written (the file busy past the lock wait) stay
    // buffered for the next send.
    void SendBufferedEvents() override;

    bool IsOpen() const;
    const std::filesystem::path& File() const { return file_; }

private:
    struct Db;
    struct Event {
        double time;  // seconds since 1970, UTC
        std::string name;
        std::string parameters;
    };
    // SQLITE_OK, or the failure's result code with its text in `error`.
    int Open(std::string& error);
    void Buffer(const std::string& name, std::string parameters);

    std::filesystem::path file_;
    std::function<double()> wallClock_;
    std::chrono::milliseconds lockWait_;
    std::unique_ptr<Db> db_;
    std::vector<Event> buffered_;
};

// The engine analytics adapter: one information line in the engine's log per event.
class LogEngineAnalytics final : public IEngineAnalytics {
public:
    void CustomEvent(const std::string& name) override;
    void CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override;
};

}  // namespace Vantrel
