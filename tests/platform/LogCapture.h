/*
 * Registers a sink with the engine for the object's lifetime and stores each message as "tag:
 * text" in a mutex-guarded vector, so a test can copy or count the lines even if another thread is
 * still logging.
 */
#pragma once
// Collects the engine's log lines while in scope (and keeps them off stderr).

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace platform_test {

class LogCapture {
public:
    LogCapture() {
        engine::setLogToStderr(false);
        id_ = engine::addLogSink([this](const std::string& tag, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(tag + ": " + text);
        });
    }
    ~LogCapture() {
        engine::removeLogSink(id_);
        engine::setLogToStderr(true);
    }
    // The registered sink points at this object, and a copy would hold the same sink id and remove
    // it a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // How many lines contain `text`.
    size_t count(const std::string& text) const {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int id_ = 0;
};

}  // namespace platform_test
