/*
 * Turns the command-line words into an Options value and produces the help text. Most options live
 * in optionTable, which drives both parsing and help; start options and desktop host options are
 * handed to their own classes, and --autoplay is handled by itself because its value is optional.
 * parseOptions walks the words once, from left to right, and stops at the first error.
 */
#include "host/Options.h"

#include <charconv>
#include <functional>
#include <limits>

namespace host {

namespace {

// One command-line option. `argument` names its value in the help text; null for a switch. The setter
// returns false when the value is not acceptable.
struct CommandLineOption {
    const char* name;
    // Also decides the parsing: with a name here the option must get a value, with null an inline
    // value is an error.
    const char* argument;
    const char* help;
    // Gets an empty string for a switch. It may store the value before judging it, so the options
    // count only when parsing ended without an error.
    std::function<bool(Options&, const std::string&)> set;
};

// Accepts text only when the number uses all of it, so "12px", " 12" and "+12" fail, as does a
// value too large for T or a minus sign with an unsigned T. On false `out` may already hold the
// leading digits (12 for "12px"), which is why the setters copy it into Options only after true.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

// Splits at the first 'x': "750x1334" gives 750 and 1334, while "1x2x3" fails because "2x3" is not
// a whole number. Each side must be 1 to 16384, and the options are written only when both are
// good, so width and height change together.
bool parseScreen(const std::string& text, Options& options) {
    constexpr int kMaxSide = 16384;
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    options.screenWidth = w;
    options.screenHeight = h;
    return true;
}

// An entry here is enough for both the parser and the help text, which lists entries in this
// order. Names that StartOptions or DesktopHostOptions claim, and --autoplay, are taken before the
// table is searched, so an entry with such a name would not be reached. The switches return the
// value of their assignment, which is true.
const std::vector<CommandLineOption>& optionTable() {
    static const std::vector<CommandLineOption> table = {
        {"--headless", nullptr, "no window and no sound device; exactly 1/60 s per frame, as fast as possible",
         [](Options& o, const std::string&) { return o.headless = true; }},
        {"--screen", "WxH", "frame size in pixels (default 750x1334 headless, a 450x800 window otherwise)",
         [](Options& o, const std::string& v) { return parseScreen(v, o); }},
        {"--data", "DIR", "where the store and other writable files live (default: $XDG_DATA_HOME/pellomar, else ~/.local/share/pellomar)",
         [](Options& o, const std::string& v) { o.dataDir = v; return !v.empty(); }},
        {"--assets", "DIR", "the asset root (default: the repository's assets/)",
         [](Options& o, const std::string& v) { o.assetsDir = v; return !v.empty(); }},
        {"--seed", "N", "seeds the game's random source before the first scene",
         [](Options& o, const std::string& v) {
             // The optional keeps "--seed 0" apart from no seed at all, so 0 is a valid seed.
             unsigned seed = 0;
             if (!parseNumber(v, seed)) return false;
             o.seed = seed;
             return true;
         }},
        {"--frames", "N", "stops after N frames",
         [](Options& o, const std::string& v) {
             uint64_t frames = 0;
             if (!parseNumber(v, frames)) return false;
             o.frames = frames;
             return true;
         }},
        {"--script", "FILE", "runs a script of commands ('-' reads standard input)",
         [](Options& o, const std::string& v) { o.scriptFile = v; return !v.empty(); }},
        {"--out", "DIR", "where a script's relative screenshot, dump and store files go (made when missing; default: here)",
         [](Options& o, const std::string& v) { o.outDir = v; return !v.empty(); }},
        {"--log-calls", "FILE", "writes every host, audio, URL and log call as a JSON line ('-': standard output)",
         [](Options& o, const std::string& v) { o.logCallsFile = v; return !v.empty(); }},
        {"--record", "FILE", "writes the run as a script that replays it, checkpoints included (see README)",
         [](Options& o, const std::string& v) { o.recordFile = v; return !v.empty(); }},
        {"--clock-start", "T", "the calendar clock starts at T (seconds since 1970) and follows the frames",
         [](Options& o, const std::string& v) {
             // Parsed as a signed number, hence the separate test for negatives; 0, the start of
             // 1970, is accepted.
             int64_t start = 0;
             if (!parseNumber(v, start) || start < 0) return false;
             o.clockStart = start;
             return true;
         }},
        {"--check-damage", "WHAT",
         "draws each frame also in full and compares: 'all' changes count, or 'no-colour' (a check that must fail); "
         "'window': the full frame as a window's software renderer draws it, alike within a tolerance",
         [](Options& o, const std::string& v) {
             o.checkDamage = v;
             return v == "all" || v == "no-colour" || v == "window";
         }},
        {"--demo", nullptr, "runs the engine demo instead of the game",
         [](Options& o, const std::string&) { return o.demo = true; }},
        {"--help", nullptr, "prints this text",
         [](Options& o, const std::string&) { return o.help = true; }},
    };
    return table;
}

// The pointer leads into the static table, so it stays valid after the call. Names must match
// exactly; abbreviations are not found.
const CommandLineOption* findOption(const std::string& name) {
    for (const CommandLineOption& entry : optionTable()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

}  // namespace

// `args` must not include the program's name, since the first word is read as an option like the
// others. A repeated table option simply overwrites the earlier value. On an error the result
// still carries the options read so far, so look at `error` first.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--out=a=b" has the value "a=b". The flag is needed beside
        // the value because "--out=" gives an empty value, which is not the same as giving none.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);  // --screen=750x1334
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (StartOptions::isStartOption(name) || DesktopHostOptions::isDesktopHostOption(name)) {
            // Start options all need a value; a desktop host option is asked whether it does.
            const bool needsValue = StartOptions::isStartOption(name) || DesktopHostOptions::takesValue(name);
            if (needsValue && !inlineValue) {
                if (i + 1 >= args.size()) {
                    result.error = name + " needs a value";
                    return result;
                }
                // The next word is taken whatever it looks like, even if it begins with "--"; the
                // increment keeps the loop from reading it again as an option.
                value = args[++i];
            } else if (!needsValue && inlineValue) {
                result.error = name + " takes no value";
                return result;
            }
            std::string error;
            const bool taken = StartOptions::isStartOption(name) ? result.options.start.parse(name, value, error)
                                                                  : result.options.desktop.parse(name, value, error);
            if (!taken) {
                // A message from the option's own parser wins; the general one fills in when it
                // left none.
                result.error = error.empty() ? "bad value '" + value + "' for " + name : error;
                return result;
            }
            continue;
        }
        if (name == "--autoplay") {
            // The level is optional: a following number 0..3 is it, anything else is the next option.
            int level = 3;
            if (inlineValue) {
                if (!parseNumber(value, level) || level < 0 || level > 3) {
                    result.error = "bad value '" + value + "' for --autoplay LEVEL (0 to 3)";
                    return result;
                }
            } else if (i + 1 < args.size() && parseNumber(args[i + 1], level)) {
                // A number out of range is an error rather than the next option: "--autoplay 7"
                // stops here, while "--autoplay --demo" fails to parse as a number and leaves the
                // level at 3.
                if (level < 0 || level > 3) {
                    result.error = "bad value '" + args[i + 1] + "' for --autoplay LEVEL (0 to 3)";
                    return result;
                }
                // Skips the level just used. Without this "--autoplay 2" would go on to report "2"
                // as an unknown option.
                ++i;
            }
            result.options.autoplay = level;
            continue;
        }
        const CommandLineOption* entry = findOption(name);
        if (!entry) {
            // Quotes the word as typed, including any "=value" that was cut off the name.
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        if (entry->argument && !inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs " + entry->argument;
                return result;
            }
            value = args[++i];
        } else if (!entry->argument && inlineValue) {
            result.error = name + " takes no value";
            return result;
        }
        if (!entry->set(result.options, value)) {
            // Adds the form expected, if there is one: "--screen 0x5" gives "bad value '0x5' for
            // --screen WxH".
            result.error = "bad value '" + value + "' for " + name + (entry->argument ? std::string(" ") + entry->argument : "");
            return result;
        }
    }
    return result;
}

std::string usageText() {
    std::string text = "usage: pellomar [options]\n\n";
    for (const CommandLineOption& entry : optionTable()) {
        std::string left = std::string("  ") + entry.name + (entry.argument ? std::string(" ") + entry.argument : "");
        // Pads short entries so the descriptions line up: "  --seed N" grows from 10 to 22
        // characters. A longer one is left whole, since resize would cut it.
        if (left.size() < 22) left.resize(22, ' ');
        text += left + " " + entry.help + "\n";
    }
    // Not in the table, so its help has to be kept in step with parseOptions by hand.
    text += "  --autoplay [LEVEL]     the player bot plays every built mode from the menus; LEVEL 0 (random aims)\n"
            "                         to 3 (the best aim found, the default)\n";
    text += "\nWhere the game starts and what the desktop host reports:\n";
    text += StartOptions::usage();
    text += DesktopHostOptions::usage();
    text +=
        "\nScript commands, one a line ('#' starts a comment); coordinates are design points from the bottom left:\n"
        "  frames N | down X Y | move X Y | up X Y | tap X Y | tap-node PATH | screenshot FILE | dump FILE |\n"
        "  store FILE | event NAME | background | foreground | seed N | quit | cancel X Y |\n"
        "  key KEY | key-down KEY | key-up KEY (escape, enter, space, left, right, up, down, p) |\n"
        "  end-game cleared|lost SCORE (the running game ends with SCORE on its HUD, as its board would end it)\n"
        "A recording (--record) adds: build TEXT | options ARGS | stored TYPE KEY VALUE (first: how the run began) |\n"
        "  checkpoint FRAME HASH scene=NAME eggs=N:HASH score=S (a replay that differs there exits with status 3)\n"
        "A tap-node PATH is '/'-separated steps from the running scene: a tag (first child with it) or #i (the\n"
        "i-th child in dump order). A script error names the line and exits with status 2.\n"
        "\nKeys in a window: Escape is the back key, P pauses, Left/Right aim, Space or Up shoots,\n"
        "F11 or Alt+Enter switches full screen.\n";
    return text;
}

}  // namespace host
