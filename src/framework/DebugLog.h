#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

// A category-based logging facade. Categories get loggers with their own
// level; message output is switched off in the product, so the log calls
// accept their arguments and write nothing.
namespace Vantrel::Debug {

enum class LogLevel : int32_t {
    Off = 0,
    Verbose = 1,
    Important = 2,
    Critical = 3,
};

struct LogSetting {
    std::string category;
    Debug::LogLevel logLevel = Debug::LogLevel::Off;
};

// The categories and their levels, as an asset of the world.
class DebugSettings : public engine::Object {
public:
    DebugSettings() : engine::Object("DebugSettings") {}
    std::vector<LogSetting> logs;
};

class Logger {
public:
    Debug::LogLevel LogLevel() const { return logLevel_; }
    void SetLogLevel(Debug::LogLevel level) { logLevel_ = level; }

private:
    Debug::LogLevel logLevel_ = Debug::LogLevel::Off;
};

// Marks a declaration that names a log category.
struct LogCategoryAttribute {};

class Log {
public:
    // Finds the settings among the current world's assets and lists their categories in the
    // engine's log.
    static void Initialize();
    static void SetupLogger(const std::string& category, Debug::LogLevel logLevel);
    static void LogDebug(std::string_view message, const std::string& category,
                         Debug::LogLevel logLevel);
    static void LogWarning(std::string_view message, const std::string& category,
                           Debug::LogLevel logLevel);
    static void LogError(std::string_view message, const std::string& category,
                         Debug::LogLevel logLevel);

    // Empty before Initialize, when none was found, or once that asset is gone.
    static const DebugSettings* Settings();
    static const std::map<std::string, Logger>& Loggers();
};

}  // namespace Vantrel::Debug
