/*
 * Formats log lines and hands each to stderr, if enabled, and to the registered sinks. One mutex
 * guards the shared sink list and settings, and is released before any output happens.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void logLine(const std::string& tag, const std::string& text) {
    LogState& s = state();
    std::vector<std::pair<int, LogSink>> sinks;
    bool echo;
    {
        std::lock_guard lock(s.mutex);
        // Sinks are called from a copy, outside the lock, so a sink may log or add and remove
        // sinks without deadlocking.
        sinks = s.sinks;
        echo = s.toStderr;
    }
    if (echo) std::fprintf(stderr, "%s: %s\n", tag.c_str(), text.c_str());
    for (auto& [id, sink] : sinks) sink(tag, text);
}

void log(const char* tag, const char* fmt, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, fmt);
    // Longer messages are cut to 2047 characters plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    logLine(tag, buffer);
}

int addLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void removeLogSink(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

}  // namespace engine
