#pragma once
// Writes tightly packed RGB rows as PNG files, built for speed over size: screenshots of a headless run are
// written often and read by tools, so the fastest compression that still shrinks flat areas wins, on several
// threads at once.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// False, with `error` set, when the file cannot be written.
bool writeRgbPng(const std::string& path, const uint8_t* rgb, int width, int height, std::string& error);

// Encodes on a thread of its own, in the order asked, so the caller goes on at once. The file is opened by the
// caller (a path that cannot be written is refused at once); a failure while writing is logged by the caller's
// thread, at its next picture or when it finishes. A caller faster than the encoding waits once kMaxQueued
// pictures wait, so the queue never holds more than a few frames' pixels.
class PngWriterThread {
public:
    static constexpr size_t kMaxQueued = 2;

    PngWriterThread() = default;
    ~PngWriterThread();  // finishes what is queued
    PngWriterThread(const PngWriterThread&) = delete;
    PngWriterThread& operator=(const PngWriterThread&) = delete;

    // False, with one log line, when `path` cannot be opened for writing.
    bool write(const std::string& path, std::vector<uint8_t> rgb, int width, int height);
    // Returns once every picture asked for is written.
    void finish();
    // Pictures that could not be written so far.
    size_t failedCount() const { return failed_.load(); }

private:
    struct Job {
        std::string path;
        std::FILE* file = nullptr;
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
    };
    void run();
    void logFailures();

    std::mutex mutex_;
    std::condition_variable wake_, idle_, room_;
    std::deque<Job> jobs_;
    std::vector<std::string> failures_;
    std::atomic<size_t> failed_{0};
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
