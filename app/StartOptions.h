#pragma once
// Where a run starts. A phone always starts with the splash; the desktop program can start further in
// (`--start select|title|game --mode M --difficulty D --level L`) to look at one screen quickly.

#include <string>

#include "state/GameTypes.h"

struct StartOptions {
    enum class Target {
        Splash,  // the splash, its loading and the fade to the mode selection screen
        Select,  // the mode selection screen
        Title,   // the difficulty screen of `mode` (the fossil title for the fossil mode)
        Game,    // the game scene of `mode` at `difficulty` and `level`
    };

    Target target = Target::Splash;
    GameMode mode = GameMode::Endless;
    EndlessMode difficulty = EndlessMode::Easy;
    int level = 1;

    // Takes one option and its value ("--start", "select"). False with `error` set when the option is one of
    // ours and its value is wrong; false with `error` empty when the option is not one of ours.
    bool parse(const std::string& option, const std::string& value, std::string& error);
    static bool isStartOption(const std::string& option);
    // One line per option, for --help.
    static const char* usage();
};
