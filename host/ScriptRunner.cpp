/*
 * Reads a text script into commands and plays them one after another against the runtime.
 * parseScript checks each line's arguments before anything runs, and execute relies on that: it
 * indexes and converts the arguments without checking them again. The `options` and `stored` lines
 * are collected by recordedOptions and recordedStore for the start of the program, so execute
 * passes over them. Touches and keys are only queued on the director and take effect in the frames
 * that runFrames steps. A checkpoint compares the replayed game with the recorded one and ends the
 * run at the first difference.
 */
#include "host/ScriptRunner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "host/GameEnding.h"
#include "host/Checkpoint.h"
#include "host/NodePath.h"
#include "host/Options.h"
#include "host/Recorder.h"
#include "host/Runtime.h"
#include "host/SceneDump.h"
#include "host/StoredValues.h"

namespace host {

namespace {

// What a recording's `options` line may set: what shapes the game, not where the run writes.
constexpr const char* kRecordedOptions[] = {"--screen", "--start", "--mode", "--difficulty", "--level",
                                            "--seed", "--clock-start", "--banner-height", "--fake-ads"};
// Down, move, up, cancel and the taps share this id, so a script plays with a single finger.
constexpr int kScriptTouchId = 0;

// What a command takes after its name.
enum class Arguments { None, Count, Point, Path, Text, Ending, Key, Options, Checkpoint, Stored };

// One row of the command table. A name added there needs its branch in execute too: without one it
// would pass the parser and then do nothing.
struct CommandRule {
    const char* name;
    Arguments arguments;
};

constexpr CommandRule kCommands[] = {
    {"frames", Arguments::Count},     {"down", Arguments::Point},      {"move", Arguments::Point},
    {"up", Arguments::Point},         {"tap", Arguments::Point},       {"tap-node", Arguments::Path},
    {"screenshot", Arguments::Text},  {"dump", Arguments::Text},       {"store", Arguments::Text},
    {"event", Arguments::Text},       {"background", Arguments::None}, {"foreground", Arguments::None},
    {"seed", Arguments::Count},       {"quit", Arguments::None},       {"end-game", Arguments::Ending},
    {"cancel", Arguments::Point},     {"build", Arguments::Text},      {"options", Arguments::Options},
    {"checkpoint", Arguments::Checkpoint}, {"stored", Arguments::Stored},
    {"key", Arguments::Key},          {"key-down", Arguments::Key},    {"key-up", Arguments::Key},
};

// The keys a script can press, by the names it writes them with.
struct KeyName {
    const char* name;
    engine::KeyCode key;
};
// Read in both directions, by scriptKeyName and findKey. The message in readArguments spells these
// names out by hand, so a new key has to be added there as well.
constexpr KeyName kKeyNames[] = {
    {"escape", engine::KeyCode::Escape}, {"enter", engine::KeyCode::Enter}, {"space", engine::KeyCode::Space},
    {"left", engine::KeyCode::Left},     {"right", engine::KeyCode::Right}, {"up", engine::KeyCode::Up},
    {"down", engine::KeyCode::Down},     {"p", engine::KeyCode::P},
};

}  // namespace

// Null for a key that scripts have no name for, so the caller must check before using it as text.
const char* scriptKeyName(engine::KeyCode key) {
    for (const KeyName& entry : kKeyNames) {
        if (entry.key == key) return entry.name;
    }
    return nullptr;
}

namespace {

// Null when the name is unknown; otherwise a pointer into the static table, valid for the whole
// run.
const KeyName* findKey(const std::string& name) {
    for (const KeyName& key : kKeyNames) {
        if (name == key.name) return &key;
    }
    return nullptr;
}

const CommandRule* findCommand(const std::string& name) {
    for (const CommandRule& rule : kCommands) {
        if (name == rule.name) return &rule;
    }
    return nullptr;
}

// Text that is all blanks comes out empty, as begin runs up to end. The casts matter because
// isspace is undefined for negative char values.
std::string trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// A # opens a comment at the start of a line, or after a blank when no digit follows. So `tap-node
// #12 # play` gives `tap-node #12`: the first # has a digit behind it and stays, the second has a
// blank and is cut. A line whose first character is # is dropped whole, digit or not.
std::string withoutComment(const std::string& line) {
    const std::string trimmed = trim(line);
    if (!trimmed.empty() && trimmed[0] == '#') return "";
    // Starts at 1 because each step looks at the character before; a # in first place was dealt
    // with above.
    for (size_t i = 1; i < line.size(); ++i) {
        const bool afterBlank = std::isspace(static_cast<unsigned char>(line[i - 1]));
        const bool digitNext = i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]));
        if (line[i] == '#' && afterBlank && !digitNext) return trim(line.substr(0, i));
    }
    return trimmed;
}

// Splits at any run of white space, so extra blanks between arguments yield no empty words.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The whole text must be the number: `12x` stops at the x and fails, and so do an empty text, a
// minus sign and a value too large for unsigned long.
bool parseCount(const std::string& text, unsigned long& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

bool parseCoordinate(const std::string& text, float& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not take a leading plus sign, so it is stepped over here.
    if (begin != end && *begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    // from_chars reads `inf` and `nan` as numbers, hence the test for a finite value.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

// Returns the problem, or an empty string when the words are fine. Only words that begin with --
// are held against the list, cut at the equals sign, so `--seed=7` is looked up as `--seed`;
// values standing as words of their own are left to parseOptions.
std::string checkRecordedOptions(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (word.rfind("--", 0) != 0) continue;
        const std::string name = word.substr(0, word.find('='));
        bool allowed = false;
        for (const char* option : kRecordedOptions) allowed = allowed || name == option;
        if (!allowed) return "options cannot set " + name;
    }
    // The parsed options are thrown away. Parsing them here lets a bad value be reported with its
    // script line.
    const ParseResult parsed = parseOptions(words);
    if (!parsed.error.empty()) return "options: " + parsed.error;
    return "";
}

// Checks one line's arguments against its command; fills command.args. Empty when fine.
std::string readArguments(const CommandRule& rule, const std::string& rest, ScriptCommand& command) {
    // The words serve the commands with separate arguments; rest stays whole for those that take
    // free text.
    const std::vector<std::string> parts = words(rest);
    switch (rule.arguments) {
        case Arguments::None:
            if (!parts.empty()) return std::string(rule.name) + " takes no arguments";
            return "";
        case Arguments::Count: {
            unsigned long n = 0;
            if (parts.size() != 1 || !parseCount(parts[0], n)) {
                return std::string(rule.name) + " needs one whole number, got '" + rest + "'";
            }
            // execute casts the seed to unsigned, and unsigned long can be wider, so a larger
            // number would lose its upper bits there.
            if (command.name == "seed" && n > 0xFFFFFFFFul) return "seed must fit in 32 bits";
            // Arguments are kept as text, which lets joined write the command out again; execute
            // converts them when it needs numbers.
            command.args = parts;
            return "";
        }
        case Arguments::Point: {
            float x = 0, y = 0;
            if (parts.size() != 2 || !parseCoordinate(parts[0], x) || !parseCoordinate(parts[1], y)) {
                return std::string(rule.name) + " needs X Y in design points, got '" + rest + "'";
            }
            command.args = parts;
            return "";
        }
        case Arguments::Path:
            if (parts.size() != 1) return std::string(rule.name) + " needs one node path, got '" + rest + "'";
            // Only the wording of the path can be checked now. Whether a node is there is found
            // out when the command runs.
            if (std::string problem = checkNodePath(parts[0]); !problem.empty()) return problem;
            command.args = parts;
            return "";
        case Arguments::Ending: {
            float score = 0;
            // A score of 0 is accepted, a negative one is not.
            if (parts.size() != 2 || (parts[0] != "cleared" && parts[0] != "lost") || !parseCoordinate(parts[1], score) ||
                score < 0) {
                return std::string(rule.name) + " needs cleared|lost and a score, got '" + rest + "'";
            }
            command.args = parts;
            return "";
        }
        case Arguments::Options: {
            if (std::string problem = checkRecordedOptions(parts); !problem.empty()) return problem;
            command.args = parts;
            return "";
        }
        case Arguments::Stored: {
            if (std::string problem = checkStored(parts); !problem.empty()) return problem;
            command.args = parts;
            return "";
        }
        case Arguments::Checkpoint: {
            // Parsed only to find mistakes early; compareCheckpoint parses the same words again
            // when the command runs.
            Checkpoint checkpoint;
            std::string problem;
            if (!Checkpoint::parse(parts, checkpoint, problem)) return problem;
            command.args = parts;
            return "";
        }
        case Arguments::Key:
            if (parts.size() != 1 || findKey(parts[0]) == nullptr) {
                return std::string(rule.name) + " needs one key (escape, enter, space, left, right, up, down, p), got '" +
                       rest + "'";
            }
            command.args = parts;
            return "";
        case Arguments::Text:
            if (rest.empty()) return std::string(rule.name) + " needs a " + (command.name == "event" ? "name" : "file");
            // The rest of the line is one argument, so a file name may hold blanks: `screenshot
            // first level.png` writes to `first level.png`.
            command.args = {rest};
            return "";
    }
    return "";
}

// A path of "-" means standard output, flushed at once so that the text is out before the next
// command runs. An existing file is replaced.
bool writeOutput(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A node counts as shown only if it and all its ancestors are visible, since its own flag says
// nothing about a hidden parent.
bool isShown(const engine::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// For text that parseCoordinate has accepted; strtof would quietly turn anything unreadable into
// 0.
float number(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// Builds the command's line again, with one blank between arguments and without the script's
// comment.
std::string joined(const ScriptCommand& command) {
    std::string text = command.name;
    for (const std::string& arg : command.args) text += " " + arg;
    return text;
}

}  // namespace

// Stops at the first bad line, with error reading like `game.txt:3: unknown command 'jump'`. The
// script then still holds the commands before that line, so it must not be run after a false
// return.
bool parseScript(const std::string& text, const std::string& source, Script& script, std::string& error) {
    script.source = source;
    script.commands.clear();
    std::istringstream in(text);
    std::string line;
    bool startedPlaying = false;
    // Blank and comment lines are counted too, so the numbers match what an editor shows.
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        const std::string content = withoutComment(line);
        if (content.empty()) continue;
        const size_t nameEnd = content.find_first_of(" \t");
        ScriptCommand command;
        command.line = lineNumber;
        command.name = content.substr(0, nameEnd);
        // A command with nothing after its name has no blank in it, and substr with npos would
        // throw.
        const std::string rest = nameEnd == std::string::npos ? "" : trim(content.substr(nameEnd));
        const CommandRule* rule = findCommand(command.name);
        std::string problem = rule ? readArguments(*rule, rest, command) : "unknown command '" + command.name + "'";
        // `options` and `stored` are used before the program starts, so they may not follow a
        // command that plays: `frames 10` and then `stored` is an error. A `build` line may stand
        // anywhere and does not end the header.
        const bool header = command.name == "options" || command.name == "stored" || command.name == "build";
        if (problem.empty() && header && command.name != "build" && startedPlaying) {
            problem = command.name + " must come before the first command that plays";
        }
        if (!header) startedPlaying = true;
        if (!problem.empty()) {
            error = source + ":" + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        script.commands.push_back(std::move(command));
    }
    return true;
}

// A path of "-" reads standard input to its end. The source is then named `<stdin>`, and
// compareCheckpoint looks for exactly that text, so the two must stay the same.
bool loadScript(const std::string& path, Script& script, std::string& error) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read the script " + path;
            return false;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return parseScript(text, path == "-" ? "<stdin>" : path, script, error);
}

// Several `options` lines are joined into one word list in script order, as if they had been given
// together.
std::vector<std::string> recordedOptions(const Script& script) {
    std::vector<std::string> words;
    for (const ScriptCommand& command : script.commands) {
        if (command.name == "options") words.insert(words.end(), command.args.begin(), command.args.end());
    }
    return words;
}

// Unlike the options, each line stays a list of its own, which is the shape
// Runtime::startStoreWith takes.
std::vector<std::vector<std::string>> recordedStore(const Script& script) {
    std::vector<std::vector<std::string>> values;
    for (const ScriptCommand& command : script.commands) {
        if (command.name == "stored") values.push_back(command.args);
    }
    return values;
}

// Being told to quit is not a failure: the remaining commands are skipped and the result is true.
// False means a command failed, with its script line in error.
bool ScriptRunner::run(const Script& script, std::string& error) {
    source_ = script.source;
    for (const ScriptCommand& command : script.commands) {
        if (quit_ || runtime_.shouldQuit()) return true;
        std::string problem;
        if (!execute(command, problem)) {
            error = script.source + ":" + std::to_string(command.line) + ": " + problem;
            return false;
        }
    }
    return true;
}

// May run fewer frames than asked for. With 30 left of the --frames budget, `frames 100` runs 30.
void ScriptRunner::runFrames(unsigned long count) {
    for (unsigned long i = 0; i < count && !runtime_.shouldQuit(); ++i) runtime_.runFrame();
}

// Does nothing unless the run is being recorded. Callers note the command before carrying it out,
// so it is put down at the number of frames completed when it took effect.
void ScriptRunner::noteForRecording(const ScriptCommand& command) {
    if (Recorder* recorder = runtime_.recorder()) recorder->note(joined(command), runtime_.framesRun());
}

// Returns true when the replayed game matches the checkpoint. Otherwise it writes both states to
// files and names the first field reported as different.
bool ScriptRunner::compareCheckpoint(const ScriptCommand& command, std::string& error) {
    Checkpoint checkpoint;
    if (!Checkpoint::parse(command.args, checkpoint, error)) return false;
    // The recorded states are loaded at the first checkpoint and kept for the later ones. A script
    // from standard input has no path to find them by. The flag is set in either case, so the
    // loading is not tried again.
    if (!statesLoaded_) {
        if (source_ != "<stdin>") recordedStates_ = loadStates(statesFileOf(source_));
        statesLoaded_ = true;
    }
    const GameSnapshot replayed = GameSnapshot::capture(runtime_.framesRun());
    const auto found = recordedStates_.find(checkpoint.frame);
    // Null when no state was kept for this frame; the comparison then has only the checkpoint
    // itself to go by.
    const GameSnapshot* recorded = found == recordedStates_.end() ? nullptr : &found->second;
    const std::optional<SnapshotDifference> difference = compareWithCheckpoint(checkpoint, recorded, replayed);
    if (!difference) return true;

    // Both states beside the recording, for a look at what went another way.
    const std::string base = (source_ == "<stdin>" ? std::string("replay") : source_) + ".frame-" +
                             std::to_string(checkpoint.frame);
    // A state found under the right frame number may still come from another recording, so it is
    // written out only if its hash is the checkpoint's. Failing that, the checkpoint's own line is
    // written.
    const bool haveRecorded = recorded != nullptr && recorded->hash() == checkpoint.hash;
    // For the script `run.txt` at frame 600 this is `run.txt.frame-600.recorded.txt`. The name
    // does not go through outputPath, so the output folder has no say in it.
    writeOutput(base + ".recorded.txt", haveRecorded ? recorded->text() : checkpoint.line() + "\n");
    writeOutput(base + ".replayed.txt", replayed.text());
    error = "the replay differs from the recording at frame " + std::to_string(checkpoint.frame) + ": " +
            difference->field + " (recorded " + difference->recorded + ", replayed " + difference->replayed +
            "); the two states are in " + base + ".recorded.txt and " + base + ".replayed.txt";
    // Sets a replay that went another way apart from the other failures, which leave this flag
    // alone.
    diverged_ = true;
    return false;
}

// Press and release get a frame each, so the game sees the finger down for one frame before it
// lifts. A tap therefore moves the frame count on by two, unless the run is told to quit in
// between.
void ScriptRunner::tap(float x, float y) {
    engine::Director* director = engine::Director::getInstance();
    director->queueTouch(engine::TouchPhase::Began, kScriptTouchId, {x, y});
    runFrames(1);
    director->queueTouch(engine::TouchPhase::Ended, kScriptTouchId, {x, y});
    runFrames(1);
}

// With the output folder `out`, `a.png` becomes `out/a.png`. Standard output, absolute paths and
// runs without an output folder keep the name as given.
std::string ScriptRunner::outputPath(const std::string& file) const {
    const std::string& folder = runtime_.options().outDir;
    if (file == "-" || folder.empty() || std::filesystem::path(file).is_absolute()) return file;
    std::error_code ignored;
    // An error here is passed over, because a folder that could not be made shows up when the file
    // in it cannot be written.
    std::filesystem::create_directories(folder, ignored);
    return (std::filesystem::path(folder) / file).string();
}

bool ScriptRunner::execute(const ScriptCommand& command, std::string& error) {
    engine::Director* director = engine::Director::getInstance();
    const std::string& name = command.name;
    const std::vector<std::string>& args = command.args;

    if (name == "frames") {
        // stoul throws on text that is no number or is too large; parseCount has already refused
        // both.
        runFrames(std::stoul(args[0]));
    } else if (name == "down" || name == "move" || name == "up") {
        const engine::TouchPhase phase = name == "down" ? engine::TouchPhase::Began : name == "move" ? engine::TouchPhase::Moved : engine::TouchPhase::Ended;
        // Only queued. A script needs a `frames` after it for the game to see the touch, which is
        // also how it sets the length of a drag.
        director->queueTouch(phase, kScriptTouchId, {number(args[0]), number(args[1])});
    } else if (name == "cancel") {
        director->queueTouch(engine::TouchPhase::Cancelled, kScriptTouchId, {number(args[0]), number(args[1])});
    } else if (name == "checkpoint") {
        return compareCheckpoint(command, error);
    } else if (name == "build") {
        // Another build is no reason to stop, as the checkpoints decide whether the replay holds.
        // The difference is logged once a run.
        if (args[0] != Recorder::buildText() && !buildNoted_) {
            engine::log("replay", "recorded by %s, replayed by %s", args[0].c_str(), Recorder::buildText().c_str());
            buildNoted_ = true;
        }
    } else if (name == "options" || name == "stored") {
        // Taken before the program started (recordedOptions, recordedStore).
    } else if (name == "tap") {
        tap(number(args[0]), number(args[1]));
    } else if (name == "tap-node") {
        // When no node is found, the message is the one findNodeByPath puts into error.
        engine::Node* node = findNodeByPath(director->getRunningScene(), args[0], error);
        if (!node) return false;
        // The tap goes by position, not by node, so on a hidden node it would land on whatever
        // else lies there.
        if (!isShown(node)) {
            error = "node '" + args[0] + "' is hidden";
            return false;
        }
        const engine::Size size = node->getContentSize();
        // The node's own rectangle carried into world space, with scale and rotation of the node
        // and its ancestors. A node of 100 by 40 at twice its size, with its lower left corner at
        // (50, 60), covers 50 to 250 and 60 to 140, so the tap goes to (150, 100).
        const engine::Rect box =
            node->getNodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
        tap(box.getMidX(), box.getMidY());
    } else if (name == "screenshot") {
        if (!runtime_.saveScreenshot(outputPath(args[0]))) {
            error = "cannot write the screenshot " + args[0];
            return false;
        }
    } else if (name == "dump") {
        const std::string json = dumpScene(director->getRunningScene(), runtime_.framesRun(), director->getVisibleSize());
        if (!writeOutput(outputPath(args[0]), json)) {
            error = "cannot write the dump " + args[0];
            return false;
        }
    } else if (name == "store") {
        if (!writeOutput(outputPath(args[0]), engine::KeyValueStore::getInstance()->toJson() + "\n")) {
            error = "cannot write the store " + args[0];
            return false;
        }
    } else if (name == "event") {
        noteForRecording(command);
        director->getEventDispatcher()->dispatchCustomEvent(args[0]);
    } else if (name == "background") {
        runtime_.window().drawDueFrame();  // the frame keeps showing the game as it was when it went
        // Runtime::setUp installs a handler that stops the animation. Later `frames` commands
        // still run and count their frames, but these are not drawn.
        if (director->onEnterBackground) director->onEnterBackground();
    } else if (name == "foreground") {
        if (director->onEnterForeground) director->onEnterForeground();
    } else if (name == "seed") {
        noteForRecording(command);
        // Starts the shared random source afresh in mid-run, so draws made from it after this line
        // depend on the new seed alone.
        engine::Random::shared().seed(static_cast<unsigned>(std::stoul(args[0])));
    } else if (name == "end-game") {
        noteForRecording(command);
        // The score given here may be lower than the one on show, so the frame checks have to drop
        // the score they remember before the game ends.
        runtime_.frameChecks().forgetScore();
        if (!endRunningGame(args[0] == "cleared", number(args[1]), error)) return false;
    } else if (name == "key" || name == "key-down" || name == "key-up") {
        // Cannot be null: readArguments looked the name up in the same table.
        const engine::KeyCode key = findKey(args[0])->key;
        // `key` is a whole press: down, one frame, up, one frame. `key-down` and `key-up` queue
        // one half each and run no frame, so that a script can hold a key for as many frames as it
        // likes.
        if (name != "key-up") director->queueKey(key, true);
        if (name == "key") {
            runFrames(1);
            director->queueKey(key, false);
            runFrames(1);
        } else if (name == "key-up") {
            director->queueKey(key, false);
        }
    } else if (name == "quit") {
        // The flag keeps run from taking the next command; the request to the runtime makes
        // shouldQuit true for everything else that asks it.
        quit_ = true;
        runtime_.requestQuit();
    }
    return true;
}

}  // namespace host
