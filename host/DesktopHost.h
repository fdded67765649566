#pragma once
// The desktop stand-in for the phone's Java activity: every static method the game's bridge calls, registered
// on the desktop host registry. Analytics events, vibrations and sign-in are logged; leaderboard submissions
// go to one small file per leaderboard under the data folder (host/Leaderboards.h), and showing them asks the
// desktop program to show the current mode's board; ads are never shown unless faked; the banner
// height is a setting so the tall-phone layout can be checked.

#include <functional>
#include <string>

#include "app/StartOptions.h"

namespace engine {
class HostRegistry;
}

struct DesktopHostOptions {
    // --fake-ads: the ad calls report an ad shown (and log it) instead of no ad network.
    bool fakeAds = false;
    // --banner-height N: what the host reports as the banner's height.
    float bannerHeight = 50.f;
    // Where the leaderboard files go; empty: the engine's writable folder.
    std::string dataDir;
    // Called on the long vibration (the desktop program may shake its window).
    std::function<void()> onLongVibration;
    // Called when the game shows a leaderboard, with the current mode's board, its file and whether it keeps
    // times (fewest seconds best) rather than scores; unset, the boards' bests are only logged.
    std::function<void(const std::string& board, const std::string& file, bool keepsTimes)> onShowLeaderboard;

    // Command-line options: whether `option` is one of these, whether it takes a value, and taking it.
    // False with `error` set for a bad value.
    static bool isDesktopHostOption(const std::string& option);
    static bool takesValue(const std::string& option);
    bool parse(const std::string& option, const std::string& value, std::string& error);
    // One line per option, for --help.
    static const char* usage();
};

class DesktopHost {
public:
    // Registers every host method on `registry` (replacing earlier registrations of the same methods).
    static void registerMethods(engine::HostRegistry& registry, const DesktopHostOptions& options);

    // The folder holding the leaderboard files, and the file of one leaderboard (one submitted result a line).
    static std::string leaderboardFolder(const DesktopHostOptions& options);
    static std::string leaderboardFile(const DesktopHostOptions& options, const std::string& board);

    // The desktop program's hand-over to the game: registers the host methods, then starts the game the way
    // the phone does (the director's frame size must already be the screen's). False when no scene could run.
    static bool startGame(engine::HostRegistry& registry, const DesktopHostOptions& options,
                          const StartOptions& start);
};
