#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// The engine's log. Messages go to standard error unless a sink is installed.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    // Messages below this level are dropped.
    static void SetMinimumLevel(LogLevel level);
    // Returns the sink that was installed before; nullptr restores standard error.
    static LogSink* SetSink(LogSink* sink);
};

// Collects every message while it lives; tests assert the exact texts.
class LogCapture final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(LogLevel level, std::string_view text) const;
    // How many messages of this level contain the text.
    size_t Count(LogLevel level, std::string_view fragment) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    LogSink* previous_;
};

}  // namespace engine
