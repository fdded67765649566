#pragma once
// The script language that drives the desktop program, one command a line:
//   frames N             run N frames
//   down X Y / move X Y / up X Y
//                        touch 0 at design points (origin bottom left of the visible area), delivered at the
//                        start of the next frame
//   tap X Y              down, one frame, up, one frame
//   tap-node PATH        tap the world centre of a node's bounding box (see NodePath.h); the node must be shown
//   key-down KEY / key-up KEY
//                        press or let go a key (escape, enter, space, left, right, up, down, p), delivered at
//                        the start of the next frame
//   key KEY              key-down, one frame, key-up, one frame
//   screenshot FILE      the current frame as PNG
//   dump FILE            the running scene as JSON (SceneDump.h)
//   store FILE           the key-value store as one JSON object
//   event NAME           dispatches a custom event
//   background / foreground
//                        the application's background and foreground callbacks
//   seed N               seeds the game's random source
//   quit                 stops the program
//   cancel X Y           touch 0 is cancelled (a window losing focus mid-drag)
// and, in a recording (Recorder.h):
//   build TEXT           the build that recorded it; another build logs one line and goes on
//   options ARGS         the run's own options (screen, start, seed, clock, host switches), before the first
//                        command that plays; the program starts with them, the command line's own on top
//   stored TYPE KEY VALUE
//                        a value of the store the recorded run started with (StoredValues.h), before the
//                        first command that plays; written into the --data folder's store before the start
//   checkpoint ...       compares the game with the recording's (Checkpoint.h): a difference stops the run
// A line whose first character (after blanks) is '#' is a comment, and so is the rest of a line from a '#' that
// follows a blank and is not followed by a digit ("tap-node #0/#2 # the first button"). FILE and NAME are the rest
// of the line; FILE "-" is standard output, and a relative FILE goes into the --out folder when one is given.
// The whole script is checked before it runs; any error names the line.

#include <map>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "host/GameSnapshot.h"

namespace host {

class Runtime;

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

struct Script {
    std::string source;  // the file name, for messages
    std::vector<ScriptCommand> commands;
};

// Parses and checks a script. On failure returns false with `error` as "<source>:<line>: <what>".
bool parseScript(const std::string& text, const std::string& source, Script& script, std::string& error);
// Reads a script file ("-" = standard input); false with `error` when it cannot be read or parsed.
bool loadScript(const std::string& path, Script& script, std::string& error);
// The name a script gives a key (`key-down escape`), or null for a key it has no name for.
const char* scriptKeyName(engine::KeyCode key);
// The words of the script's `options` lines, as the command line would give them.
std::vector<std::string> recordedOptions(const Script& script);
// The values of the script's `stored` lines (StoredValues.h), each as its words.
std::vector<std::vector<std::string>> recordedStore(const Script& script);

class ScriptRunner {
public:
    explicit ScriptRunner(Runtime& runtime) : runtime_(runtime) {}
    // Runs the commands until the end, `quit` or the program's frame budget. False with `error` naming the line
    // when a command fails.
    bool run(const Script& script, std::string& error);
    // Whether the run stopped because the game went another way than the recording's at a checkpoint.
    bool diverged() const { return diverged_; }

private:
    bool execute(const ScriptCommand& command, std::string& error);
    void runFrames(unsigned long count);
    void tap(float x, float y);
    void noteForRecording(const ScriptCommand& command);
    bool compareCheckpoint(const ScriptCommand& command, std::string& error);
    // A script's FILE in the --out folder (absolute paths and "-" as they are).
    std::string outputPath(const std::string& file) const;

    Runtime& runtime_;
    bool quit_ = false;
    bool diverged_ = false;
    bool buildNoted_ = false;
    std::string source_;
    bool statesLoaded_ = false;
    std::map<uint64_t, GameSnapshot> recordedStates_;
};

}  // namespace host
