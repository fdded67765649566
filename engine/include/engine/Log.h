#pragma once
// Debug log: every line goes to stderr and to any installed sinks (the call log, tests).
// On a phone this would be the system log; here it is a tag plus a line of text.

#include <functional>
#include <string>

namespace engine {

// printf-style: log("main", "started with %d", n).
void log(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logLine(const std::string& tag, const std::string& text);

using LogSink = std::function<void(const std::string& tag, const std::string& text)>;
// Returns an id for removeLogSink. Sinks run on the caller's thread.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Turns the stderr echo on or off (tests and headless scripts keep their output quiet).
void setLogToStderr(bool enabled);

}  // namespace engine
