/*
 * Sends each message to the installed sink, or to standard error when there is none. Captures nest
 * by remembering the sink they replaced and putting it back, so they must end in reverse order of
 * creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogSink* sink = nullptr;
LogLevel minimum = LogLevel::Info;
}  // namespace

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (sink) {
        sink->Write(level, text);
        return;
    }
    // Reached only without a sink: a sink gets messages of every level.
    if (level < minimum) return;
    // A string_view need not end in a null character, so its length goes along as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
}

void Log::SetMinimumLevel(LogLevel level) { minimum = level; }

LogSink* Log::SetSink(LogSink* newSink) {
    LogSink* old = sink;
    sink = newSink;
    return old;
}

LogCapture::LogCapture() : previous_(Log::SetSink(this)) {}
LogCapture::~LogCapture() { Log::SetSink(previous_); }

void LogCapture::Write(LogLevel level, std::string_view text) { entries_.push_back({level, std::string(text)}); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (auto& e : entries_)
        if (e.level == level && e.text == text) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
    // Matches any part of the text, where Contains wants all of it.
    size_t n = 0;
    for (auto& e : entries_)
        if (e.level == level && e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
