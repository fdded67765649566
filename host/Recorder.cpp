/*
 * Writes a run as a text script while it happens. After open and writeHeader, attach hooks the
 * director's input callbacks; inputs, noted commands and checkpoints then pass through catchUp,
 * which first writes the frames elapsed since the last entry. All text ends in line, which drops
 * it once the recording is closed or finished. finish writes the last checkpoint and closes the
 * file.
 */
#include "host/Recorder.h"

#include <cstdio>

#include "common/Version.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "host/Checkpoint.h"
#include "host/GameSnapshot.h"
#include "host/Options.h"
#include "host/ScriptRunner.h"

namespace host {

namespace {

// Indexed by the numeric value of the touch phase, so the order must follow that enumeration; the
// names below follow the start target in the same way.
constexpr const char* kTouchCommands[] = {"down", "move", "up", "cancel"};
constexpr const char* kTargetNames[] = {"splash", "select", "title", "game"};

// Enough digits that the script reads back the very same float.
std::string coordinate(float value) {
    // Nine significant digits identify any 32-bit float: 0.1f is written as 0.100000001.
    char out[32];
    std::snprintf(out, sizeof out, "%.9g", static_cast<double>(value));
    return out;
}

}  // namespace

std::string Recorder::buildText() {
#if defined(__x86_64__)
    const char* processor = "x86-64";
#elif defined(__aarch64__)
    const char* processor = "arm64";
#else
    const char* processor = "other";
#endif
#ifdef NDEBUG
    const char* type = "release";
#else
    const char* type = "debug";
#endif
#if defined(__clang__)
    // Tested before __GNUC__, which clang defines as well.
    const std::string compiler = std::string("clang ") + __clang_version__;
#elif defined(__GNUC__)
    const std::string compiler = std::string("gcc ") + __VERSION__;
#else
    const std::string compiler = "unknown compiler";
#endif
    return std::string("pellomar ") + pellomar::versionString() + " " + processor + " " + compiler + " " + type;
}

// Frame size, seed and clock start are passed in as the run used them, because in Options they may
// be unset or 0 for a default.
std::vector<std::string> replayOptionWords(const Options& options, int frameWidth, int frameHeight, unsigned seed,
                                           int64_t clockStart) {
    const StartOptions& start = options.start;
    std::vector<std::string> words = {
        "--screen", std::to_string(frameWidth) + "x" + std::to_string(frameHeight),
        "--start", kTargetNames[static_cast<int>(start.target)],
        "--mode", std::to_string(static_cast<int>(start.mode)),
        "--difficulty", std::to_string(static_cast<int>(start.difficulty)),
        "--level", std::to_string(start.level),
        "--seed", std::to_string(seed),
        "--clock-start", std::to_string(clockStart),
        "--banner-height", coordinate(options.desktop.bannerHeight),
    };
    if (options.desktop.fakeAds) words.push_back("--fake-ads");
    return words;
}

bool Recorder::open(const std::string& file, std::string& error) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    statesFile_ = statesFileOf(file);
    // Emptied here because checkpoints append to it; states of an earlier recording would
    // otherwise stay in front.
    std::ofstream states(statesFile_, std::ios::binary | std::ios::trunc);
    if (!out_ || !states) {
        error = "cannot write the recording " + file;
        // Leaves isOpen false, so later calls to line write nothing.
        out_.close();
        return false;
    }
    return true;
}

void Recorder::writeHeader(const std::vector<std::string>& optionWords, const std::vector<std::string>& stored) {
    line("# A recorded run of " + std::string(pellomar::kGameName) + "; replay it with");
    line("#   pellomar --headless --data DIR --script FILE");
    line("build " + buildText());
    std::string options = "options";
    for (const std::string& word : optionWords) options += " " + word;
    line(options);
    for (const std::string& value : stored) line("stored " + value);
}

void Recorder::attach(std::function<uint64_t()> framesRun) {
    framesRun_ = std::move(framesRun);
    engine::Director* director = engine::Director::getInstance();
    director->onTouchQueued = [this](engine::TouchPhase phase, int, engine::Vec2 at) {
        // Must come before the input's own line, so that the replay runs up to the same frame
        // before it gets the touch.
        catchUp(framesRun_());
        line(std::string(kTouchCommands[static_cast<int>(phase)]) + " " + coordinate(at.x) + " " + coordinate(at.y));
    };
    director->onKeyQueued = [this](engine::KeyCode key, bool pressed) {
        const char* name = scriptKeyName(key);
        if (name == nullptr) return;  // a key the game does not know
        catchUp(framesRun_());
        line(std::string(pressed ? "key-down " : "key-up ") + name);
    };
    // The handler already installed is kept and called after the line is written. attach therefore
    // has to follow the game's own setup, or the game would replace these hooks.
    auto background = director->onEnterBackground;
    director->onEnterBackground = [this, background] {
        catchUp(framesRun_());
        line("background");
        if (background) background();
    };
    auto foreground = director->onEnterForeground;
    director->onEnterForeground = [this, foreground] {
        catchUp(framesRun_());
        line("foreground");
        if (foreground) foreground();
    };
}

void Recorder::note(const std::string& command, uint64_t framesRun) {
    catchUp(framesRun);
    line(command);
}

// With 300 frames between checkpoints, they fall after frames 300, 600 and so on.
void Recorder::afterFrame(uint64_t framesRun) {
    if (framesRun % kCheckpointFrames == 0) checkpoint(framesRun);
}

void Recorder::finish(uint64_t framesRun) {
    if (finished_ || !out_.is_open()) return;
    // Comes before the flag is set, since checkpoint and line do nothing once finished_ is true.
    // If this frame already has its checkpoint, no second one is written.
    checkpoint(framesRun);
    finished_ = true;
    engine::Director::getInstance()->onTouchQueued = nullptr;
    engine::Director::getInstance()->onKeyQueued = nullptr;
    out_.close();
}

// Writes the difference, not the total: with 120 written and 135 run it adds "frames 15". A second
// input in the same frame adds no frames line.
void Recorder::catchUp(uint64_t framesRun) {
    if (framesRun <= written_) return;
    line("frames " + std::to_string(framesRun - written_));
    written_ = framesRun;
}

void Recorder::checkpoint(uint64_t framesRun) {
    // The starting value UINT64_MAX matches no real frame count, so even a run that ends at frame
    // 0 gets its checkpoint.
    if (finished_ || lastCheckpoint_ == framesRun) return;
    lastCheckpoint_ = framesRun;
    catchUp(framesRun);
    const GameSnapshot snapshot = GameSnapshot::capture(framesRun);
    line(Checkpoint::of(snapshot).line());
    if (!appendState(statesFile_, snapshot) && !failed_) engine::log("record", "cannot write %s", statesFile_.c_str());
}

void Recorder::line(const std::string& text) {
    if (finished_ || !out_.is_open()) return;
    out_ << text << '\n';
    // Flushed line by line, so a run that breaks off still leaves what was recorded up to then.
    out_.flush();
    // The flag limits this message to one, although later lines are still tried.
    if (!out_ && !failed_) {
        failed_ = true;
        engine::log("record", "the recording could not be written on");
    }
}

}  // namespace host
