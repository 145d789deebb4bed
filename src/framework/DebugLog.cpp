/*
 * Holds the logging state of the process, a reference to the settings asset and a map of loggers
 * by category, behind static functions. Initialize fills the first and SetupLogger the second, and
 * neither reads what the other stored. The message functions only look up the category.
 */
#include "framework/DebugLog.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Vantrel::Debug {

namespace {

engine::Ref<DebugSettings>& SettingsRef() {
    // Built on first use, so calls made during static initialization in other files find it ready.
    static engine::Ref<DebugSettings> settings;
    return settings;
}

std::map<std::string, Logger>& LoggerMap() {
    static std::map<std::string, Logger> loggers;
    return loggers;
}

// Output is switched off in the product; the lookup stays so that a category
// without a logger is never an error.
void Write(const std::string& category) {
    (void)LoggerMap().find(category);
}

}  // namespace

void Log::Initialize() {
    DebugSettings* found = nullptr;
    if (engine::World::HasCurrent()) {
        auto all = engine::World::Current().FindAssetsOfType<DebugSettings>();
        if (!all.empty())
            found = all.front();
    }
    // Assigned even when nothing was found, so a repeated Initialize forgets the settings of an
    // earlier world.
    SettingsRef() = engine::Ref<DebugSettings>(found);
    if (!found) {
        engine::Log::Info("No logging settings found");
        return;
    }
    // Only lists the names; the levels in the settings are not applied to the loggers here.
    for (const LogSetting& entry : found->logs)
        engine::Log::Info("Initialize category : " + entry.category);
}

void Log::SetupLogger(const std::string& category, Debug::LogLevel logLevel) {
    // The index operator creates the logger on first use, and a later call for the same category
    // just changes its level.
    LoggerMap()[category].SetLogLevel(logLevel);
}

void Log::LogDebug(std::string_view, const std::string& category, Debug::LogLevel) {
    Write(category);
}
void Log::LogWarning(std::string_view, const std::string& category, Debug::LogLevel) {
    Write(category);
}
void Log::LogError(std::string_view, const std::string& category, Debug::LogLevel) {
    Write(category);
}

const DebugSettings* Log::Settings() {
    return SettingsRef().Get();
}

const std::map<std::string, Logger>& Log::Loggers() {
    return LoggerMap();
}

}  // namespace Vantrel::Debug
