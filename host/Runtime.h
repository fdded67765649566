#pragma once
// The desktop program's engine set-up and its frame loop: files, store, sound, host methods, call log, the
// window (or offscreen frame) and the director, wired together from the options.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Window.h"
#include "host/CallLog.h"
#include "host/FrameChecks.h"
#include "host/DamageCheck.h"
#include "host/Options.h"
#include "host/Recorder.h"

namespace engine {
class HostRegistry;
}

namespace host {

class Runtime {
public:
    explicit Runtime(Options options);
    ~Runtime();

    // Everything up to (not including) the first scene. False, with a message on stderr, when the program
    // cannot run (no frame to draw into, an unwritable call log).
    bool setUp();

    // One frame: window events, the director's frame, drawing, presenting and (windowed) pacing.
    void runFrame();
    // Frames completed so far; the frame number of the dump and the call log.
    uint64_t framesRun() const { return framesRun_.load(); }
    // Quit asked (window closed, script `quit`, the --frames budget spent).
    bool shouldQuit() const;
    void requestQuit();

    // Values the store is given before anything reads it (a replayed recording's `stored` lines).
    void startStoreWith(std::vector<std::vector<std::string>> values) { startStore_ = std::move(values); }
    // --record: starts watching the input once the first scene is set up, and writes the end.
    void startRecording();
    void finishRecording();
    // The recorder of a --record run, else null.
    Recorder* recorder() { return recorder_.isOpen() ? &recorder_ : nullptr; }
    // The per-frame checks of a debug build (FrameChecks.h).
    FrameChecks& frameChecks() { return frameChecks_; }
    // What the run's random draws and calendar clock start from.
    unsigned seed() const { return seed_; }
    int64_t clockStart() const { return clockStart_; }

    bool saveScreenshot(const std::string& path) const;
    // With --check-damage: frames whose drawing differed from a whole redraw (logs the counts).
    uint64_t finishDamageCheck() const;
    const Options& options() const { return options_; }
    engine::Window& window() { return *window_; }
    // The desktop host's static methods (the game's services register theirs here).
    engine::HostRegistry& hostRegistry() { return *hostRegistry_; }

private:
    void setUpFiles();
    void setUpAudio();
    bool setUpFrame();

    Options options_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<DamageCheck> damageCheck_;
    engine::FramePacer pacer_;
    engine::HostRegistry* hostRegistry_ = nullptr;  // owned by JavaHost
    CallLog callLog_;
    Recorder recorder_;
    FrameChecks frameChecks_;
    std::vector<std::vector<std::string>> startStore_;
    unsigned seed_ = 1;
    int64_t clockStart_ = 0;
    // The run must come out the same however fast this machine is: pictures arrive in the next frame.
    bool repeatable_ = false;
    std::atomic<uint64_t> framesRun_{0};
    bool quit_ = false;
};

// The asset root the program uses when --assets is not given: the repository's assets/ beside the build
// folder of this executable, else the one the build was configured with.
std::string defaultAssetRoot();

}  // namespace host
