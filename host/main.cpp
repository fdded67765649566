// The desktop program: the game in a window with sound, or headless under a script.
//
// Exit status: 0 when it ran to the end (window closed, `quit`, the frame budget or the script's end when
// headless), 1 when it could not start, 2 for a bad command line, a script error or a board not built yet,
// 3 when a check of the run found a difference (a replayed recording went another way than the recorded run
// at a checkpoint, or --check-damage found a frame drawn wrong).

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "host/AutoPlayer.h"
#include "host/FirstScene.h"
#include "host/Options.h"
#include "host/Runtime.h"
#include "host/ScriptRunner.h"
#include "host/WriteFailures.h"

namespace {
// A check of the run found a difference: a replay's checkpoint, or a frame --check-damage found drawn wrong.
constexpr int kExitOk = 0, kExitCannotStart = 1, kExitUsage = 2, kExitCheckFailed = 3;

// A bot run stopped from outside (the soak's time limit, Ctrl-C) ends as its frame budget would: the
// figures printed, everything released.
volatile std::sig_atomic_t stopAsked = 0;
void askStop(int) { stopAsked = 1; }
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pellomar: %s (see --help)\n", parsed.error.c_str());
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::fputs(host::usageText().c_str(), stdout);
        return kExitOk;
    }

    // A bad script stops the program before anything starts.
    host::Script script;
    const bool scripted = !parsed.options.scriptFile.empty();
    if (scripted) {
        std::string error;
        if (!host::loadScript(parsed.options.scriptFile, script, error)) {
            std::fprintf(stderr, "pellomar: %s\n", error.c_str());
            return kExitUsage;
        }
        // A recording starts the way the recorded run did; the command line's own options come on top.
        std::vector<std::string> words = host::recordedOptions(script);
        if (!words.empty()) {
            words.insert(words.end(), args.begin(), args.end());
            parsed = host::parseOptions(words);
            if (!parsed.error.empty()) {
                std::fprintf(stderr, "pellomar: %s (see --help)\n", parsed.error.c_str());
                return kExitUsage;
            }
        }
    }

    // A recording's store is written into the store of the replay: never into the player's own.
    const std::vector<std::vector<std::string>> stored = host::recordedStore(script);
    if (!stored.empty() && parsed.options.dataDir.empty()) {
        std::fprintf(stderr, "pellomar: %s sets the store it was recorded with: give the replay a --data folder\n",
                     script.source.c_str());
        return kExitUsage;
    }

    host::Runtime runtime(parsed.options);
    runtime.startStoreWith(stored);
    if (!runtime.setUp()) return kExitCannotStart;
    engine::log("main", "pellomar starting");
    switch (host::startFirstScene(runtime)) {
        case host::StartResult::Started: break;
        case host::StartResult::CannotStart: return kExitCannotStart;
        case host::StartResult::BoardMissing:
            std::fprintf(stderr, "pellomar: that mode's board is not built yet\n");
            engine::Director::reset();
            return kExitUsage;
    }

    runtime.startRecording();
    int status = kExitOk;
    if (scripted) {
        host::ScriptRunner runner(runtime);
        std::string error;
        if (!runner.run(script, error)) {
            std::fprintf(stderr, "pellomar: %s\n", error.c_str());
            status = runner.diverged() ? kExitCheckFailed : kExitUsage;
        }
    }
    // Headless, the script is the whole run; in a window the game goes on until it is closed.
    const bool keepRunning = status == kExitOk && !(scripted && parsed.options.headless);
    if (keepRunning && parsed.options.autoplay) {
        // The bot plays until the frame budget is spent or the window closes.
        host::AutoPlayer bot(*parsed.options.autoplay, parsed.options.seed.value_or(1));
        // Progress lines (the figures and the memory) for long runs: the first once the game is up.
        uint64_t nextReport = 600;
        std::signal(SIGTERM, askStop);
        std::signal(SIGINT, askStop);
        while (!runtime.shouldQuit()) {
            if (stopAsked) runtime.requestQuit();
            bot.beforeFrame();
            runtime.runFrame();
            if (bot.figures().frames == nextReport) {
                std::printf("%s, %s\n", bot.summary().c_str(), host::AutoPlayer::memoryFigures().c_str());
                std::fflush(stdout);
                nextReport = (nextReport / host::AutoPlayer::kReportEvery + 1) * host::AutoPlayer::kReportEvery;
            }
        }
        std::printf("%s, %s\n", bot.summary().c_str(), host::AutoPlayer::memoryFigures().c_str());
    }
    while (keepRunning && !runtime.shouldQuit()) runtime.runFrame();
    if (runtime.finishDamageCheck() > 0 && status == kExitOk) status = kExitCheckFailed;

    runtime.finishRecording();
    // Screenshots are written on a thread of their own: a failed one fails the script as any other write.
    if (scripted && runtime.failedScreenshots() > 0) host::reportFailedWrite("the screenshots", "see the log");
    engine::Director::reset();
    // A script's outputs that did not reach their files make the run a failure, not a success.
    if (scripted && status == kExitOk && host::anyWriteFailed()) status = kExitUsage;
    return status;
}
