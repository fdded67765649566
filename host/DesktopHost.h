#pragma once
// The desktop stand-in for the phone's Java activity: every static method the game's bridge calls, registered
// on the desktop host registry. Analytics events, vibrations and sign-in are logged; leaderboard submissions
// go to one small file per leaderboard under the data folder; ads are never shown unless faked; the banner
// height is a setting so the tall-phone layout can be checked.

#include <functional>
#include <string>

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
};

class DesktopHost {
public:
    // Registers every host method on `registry` (replacing earlier registrations of the same methods).
    static void registerMethods(engine::HostRegistry& registry, const DesktopHostOptions& options);

    // The folder holding the leaderboard files, and the file of one leaderboard (one submitted score a line).
    static std::string leaderboardFolder(const DesktopHostOptions& options);
    static std::string leaderboardFile(const DesktopHostOptions& options, const std::string& board);
};
