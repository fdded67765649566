#pragma once
// --record FILE: writes a run as a script that plays it again (`--script FILE`). The recording starts with
// what the run was started with, then every input from outside the game with the frame it came in, and a
// checkpoint every few seconds and at the end (Checkpoint.h):
//   # comment lines saying how to replay it
//   build TEXT                 the program that recorded it (a replay by another build says so and goes on)
//   options ARGS               screen, start, seed, clock, host switches
//   stored TYPE KEY VALUE      the store the run started with, a value a line
//   frames N                   the frames between two inputs
//   down|move|up|cancel X Y    touch 0 (the mouse in a window), as it was queued
//   key-down|key-up KEY        a key (Escape is the back key)
//   background / foreground    the application going to the background and back
//   event NAME / seed N / end-game ...
//                              a recorded script's own commands that change the game
//   checkpoint ...             what the game looked like then
// Input is what reaches the director from the window or a script; what the game queues itself during a frame
// (keyboard aiming's finger) is made again by the replay.

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace host {

struct Options;

class Recorder {
public:
    // Frames between two checkpoints (5 s).
    static constexpr uint64_t kCheckpointFrames = 300;

    // Opens FILE (and its states file) for writing: false, with `error`, when it cannot.
    bool open(const std::string& file, std::string& error);
    // The header: the build, the options a replay starts with (`optionWords` as parseOptions reads them) and
    // the store it starts from (`stored` lines, StoredValues.h).
    void writeHeader(const std::vector<std::string>& optionWords, const std::vector<std::string>& stored);
    // Starts watching the director's input and the application callbacks (once the first scene is set up,
    // since the game installs its callbacks then); `framesRun` tells the frames completed so far.
    void attach(std::function<uint64_t()> framesRun);

    // A command of a recorded script that changes the game, as its line reads.
    void note(const std::string& command, uint64_t framesRun);
    // After each frame: a checkpoint when one is due.
    void afterFrame(uint64_t framesRun);
    // The end: the frames up to here and the last checkpoint. Later calls do nothing.
    void finish(uint64_t framesRun);

    bool isOpen() const { return out_.is_open(); }
    // What the build that records is: version, processor, compiler and build type.
    static std::string buildText();

private:
    void catchUp(uint64_t framesRun);
    void line(const std::string& text);
    void checkpoint(uint64_t framesRun);

    std::function<uint64_t()> framesRun_;
    std::ofstream out_;
    std::string statesFile_;
    uint64_t written_ = 0;  // frames the recording has run so far
    uint64_t lastCheckpoint_ = UINT64_MAX;
    bool finished_ = false;
    bool failed_ = false;
};

// The options a replay of this run starts with, as command-line words: the frame size, where it starts,
// the seed, the clock's start and the host's switches.
std::vector<std::string> replayOptionWords(const Options& options, int frameWidth, int frameHeight, unsigned seed,
                                           int64_t clockStart);

}  // namespace host
