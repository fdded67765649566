/*
 * Turns calls to the host, audio, opened URLs and log text into JSON lines, each stamped with the
 * frame number from the source given to open. The observers that attach installs pass each call to
 * a formatting method, and all of these end in writeLine, which guards the file with mutex_. Call
 * open before attach: the observers call frame_, and an empty std::function throws.
 */
#include "host/CallLog.h"

#include <cerrno>
#include <cstring>
#include <type_traits>

#include "engine/AudioEngine.h"
#include "engine/HostRegistry.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "host/WriteFailures.h"

namespace host {

// The close at the start also removes the observers, so a reopened log needs attach again. If the
// file cannot be opened, file_ is null and writeLine drops its lines.
bool CallLog::open(const std::string& path, FrameSource frame) {
    close();
    frame_ = std::move(frame);
    path_ = path == "-" ? "standard output" : path;
    if (path == "-") {
        file_ = stdout;
        ownsFile_ = false;
    } else {
        file_ = std::fopen(path.c_str(), "w");
        ownsFile_ = true;
    }
    return file_ != nullptr;
}

void CallLog::attach(engine::HostRegistry& hostRegistry) {
    registry_ = &hostRegistry;
    hostRegistry.setCallObserver([this](const engine::HostCall& call) { hostCall(frame_(), call.methodName, call.args); });
    engine::AudioEngine::setCallObserver(
        [this](const engine::AudioCall& call) { audioCall(frame_(), call.operation, call.name); });
    engine::Platform::setURLObserver([this](const engine::OpenedURL& opened) { urlOpened(frame_(), opened.url); });
    logSink_ = engine::addLogSink(
        [this](const std::string& tag, const std::string& text) { logLine(frame_(), tag, text); });
}

void CallLog::close() {
    // A sink of -1 means nothing is attached, so a repeated close skips this. The observers
    // capture this object and must be gone before it is.
    if (logSink_ >= 0) {
        engine::removeLogSink(logSink_);
        logSink_ = -1;
        engine::AudioEngine::setCallObserver(nullptr);
        engine::Platform::setURLObserver(nullptr);
    }
    if (registry_) {
        registry_->setCallObserver(nullptr);
        registry_ = nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) {
        const bool flushed = std::fflush(file_) == 0;
        // After a good flush fclose runs inside this condition; after a failed one || skips it and
        // the next line closes instead, so an owned file is closed exactly once.
        if (!flushed || (ownsFile_ && std::fclose(file_) != 0)) reportFailedWrite("the call log " + path_, std::strerror(errno));
        if (!flushed && ownsFile_) std::fclose(file_);
        file_ = nullptr;
    }
}

CallLog::~CallLog() { close(); }

void CallLog::hostCall(uint64_t frame, const std::string& method, const std::vector<engine::HostArg>& args) {
    engine::Json values = engine::Json::array();
    for (const engine::HostArg& arg : args) {
        std::visit(
            [&values](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Without bool in this list, true would be logged as 1.
                if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, float>) {
                    values.push_back(v);
                } else {
                    values.push_back(static_cast<int64_t>(v));
                }
            },
            arg);
    }
    writeLine(engine::jsonText({{"frame", frame}, {"host", method}, {"args", std::move(values)}}));
}

void CallLog::audioCall(uint64_t frame, const std::string& operation, const std::string& name) {
    writeLine(engine::jsonText({{"frame", frame}, {"audio", operation}, {"name", name}}));
}

void CallLog::urlOpened(uint64_t frame, const std::string& url) {
    writeLine(engine::jsonText({{"frame", frame}, {"url", url}}));
}

void CallLog::logLine(uint64_t frame, const std::string& tag, const std::string& text) {
    writeLine(engine::jsonText({{"frame", frame}, {"log", tag}, {"text", text}}));
}

void CallLog::writeLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_) return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    // A crash keeps every line written so far; a full disk shows here.
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
        reportFailedWrite("the call log " + path_, std::strerror(errno));
        // The stream's error flag stays set until cleared, and would make every later line count
        // as failed.
        std::clearerr(file_);
    }
}

}  // namespace host
