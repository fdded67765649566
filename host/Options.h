#pragma once
// The desktop program's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/StartOptions.h"
#include "host/DesktopHost.h"

namespace host {

struct Options {
    bool headless = false;
    int screenWidth = 0;   // 0: the default for the mode (750x1334 headless, a 450x800 window otherwise)
    int screenHeight = 0;
    std::string dataDir;    // empty: $XDG_DATA_HOME/pellomar, else ~/.local/share/pellomar
    std::string assetsDir;  // empty: the repository's assets/
    std::optional<unsigned> seed;
    std::optional<uint64_t> frames;
    std::string scriptFile;  // "-": standard input
    std::string outDir;      // where a script's relative FILEs go; empty: the current folder
    std::string logCallsFile;  // "-": standard output
    std::optional<int> autoplay;  // the player bot's level (0..3)
    std::string recordFile;    // --record: the run written as a script that replays it
    std::optional<int64_t> clockStart;  // --clock-start: the calendar clock follows the frames from here
    bool help = false;
    bool demo = false;  // the engine demo instead of the game
    // Each frame drawn twice, as usual and whole, and compared (--check-damage): "" off, "all", "no-colour".
    std::string checkDamage;
    StartOptions start;           // where the game starts (--start, --mode, --difficulty, --level)
    DesktopHostOptions desktop;   // what the desktop host reports (--fake-ads, --banner-height)

    int frameWidth() const { return screenWidth > 0 ? screenWidth : (headless ? 750 : 450); }
    int frameHeight() const { return screenHeight > 0 ? screenHeight : (headless ? 1334 : 800); }
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was fine
};

ParseResult parseOptions(const std::vector<std::string>& args);
// The text --help prints.
std::string usageText();

}  // namespace host
