/*
 * Reads start options given as pairs of name and value. Each call to parse handles one pair and
 * writes a field only after its value has passed the check, so a refused value leaves the earlier
 * setting or the default in place. Options may therefore come in any order, and a repeated one
 * overrides the one before.
 */
#include "app/StartOptions.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

constexpr std::array<std::pair<const char*, StartOptions::Target>, 4> kTargets = {{
    {"splash", StartOptions::Target::Splash},
    {"select", StartOptions::Target::Select},
    {"title", StartOptions::Target::Title},
    {"game", StartOptions::Target::Game},
}};

// Accepts a decimal number only if it fills the whole text and lies within both bounds, which are
// inclusive. For "2x" from_chars stops at the x, so at differs from end and the text is refused;
// empty text and overflow come back as an error code. On failure out is left unchanged.
bool parseInt(const std::string& text, int lowest, int highest, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, failure] = std::from_chars(text.data(), end, value);
    if (failure != std::errc() || at != end || value < lowest || value > highest) return false;
    out = value;
    return true;
}

}  // namespace

// Has to list the same names that parse handles, so a new option needs adding in both places.
bool StartOptions::isStartOption(const std::string& option) {
    return option == "--start" || option == "--mode" || option == "--difficulty" || option == "--level";
}

bool StartOptions::parse(const std::string& option, const std::string& value, std::string& error) {
    // Cleared first, so that falling through to the last return leaves it empty, which marks an
    // unknown option.
    error.clear();
    if (option == "--start") {
        for (const auto& [name, candidate] : kTargets) {
            // Compares the characters, not the pointers, so the match is exact and case-sensitive.
            if (value == name) {
                target = candidate;
                return true;
            }
        }
        error = "--start takes splash, select, title or game, not '" + value + "'";
        return false;
    }
    int number = 0;
    if (option == "--mode") {
        if (!parseInt(value, 0, 3, number)) {
            error = "--mode takes 0 (endless), 1 (puzzle), 2 (time trial) or 3 (fossil), not '" + value + "'";
            return false;
        }
        // The range check above limits the cast to the four numbers named in the message.
        mode = static_cast<GameMode>(number);
        return true;
    }
    if (option == "--difficulty") {
        if (!parseInt(value, 0, 2, number)) {
            error = "--difficulty takes 0, 1 or 2, not '" + value + "'";
            return false;
        }
        difficulty = static_cast<EndlessMode>(number);
        return true;
    }
    if (option == "--level") {
        if (!parseInt(value, 1, 1000, number)) {
            error = "--level takes a stage number from 1, not '" + value + "'";
            return false;
        }
        level = number;
        return true;
    }
    return false;
}

const char* StartOptions::usage() {
    return "  --start WHERE        splash (default), select, title or game\n"
           "  --mode M             0 endless, 1 puzzle, 2 time trial, 3 fossil (with --start title|game)\n"
           "  --difficulty D       0, 1 or 2 (with --start game)\n"
           "  --level L            the stage, from 1 (with --start game)\n";
}
