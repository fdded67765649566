#pragma once
// The call log: one JSON object a line for every call the game makes out of the engine —
//   {"frame": N, "host": "<host method name>", "args": [...]}
//   {"frame": N, "audio": "<operation>", "name": "<file or empty>"}
//   {"frame": N, "url": "..."}
//   {"frame": N, "log": "<tag>", "text": "..."}
// Lines may come from any thread (the texture loader logs too); each is written whole.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/JavaHost.h"

namespace engine {
class HostRegistry;
}

namespace host {

class CallLog {
public:
    using FrameSource = std::function<uint64_t()>;

    // Opens the log: a file, or standard output for "-". False when the file cannot be created.
    bool open(const std::string& path, FrameSource frame);
    // Installs the observers on the audio engine, the host registry, URL opening and the debug log.
    void attach(engine::HostRegistry& hostRegistry);
    // Removes what attach installed and closes the file.
    void close();
    ~CallLog();

    void hostCall(uint64_t frame, const std::string& method, const std::vector<engine::HostArg>& args);
    void audioCall(uint64_t frame, const std::string& operation, const std::string& name);
    void urlOpened(uint64_t frame, const std::string& url);
    void logLine(uint64_t frame, const std::string& tag, const std::string& text);

private:
    void writeLine(const std::string& line);

    std::mutex mutex_;
    FILE* file_ = nullptr;
    std::string path_;
    bool ownsFile_ = false;
    FrameSource frame_;
    int logSink_ = -1;
    engine::HostRegistry* registry_ = nullptr;
};

}  // namespace host
