#pragma once
// Opening a web or store address in the system's browser.
//
// Every address opened is reported to the observer (the desktop program's call log, tests). Handing it to the
// desktop's browser is off by default, so tests and headless runs never start one; the desktop program turns it on.
// Only http, https and market addresses are opened; anything else is refused with a log line. Every accepted
// address gets one log line too, saying whether it went to the browser.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct OpenedURL {
    uint64_t frame = 0;
    std::string url;
};

class Platform {
public:
    // True when the address was accepted (and, with the browser on, handed to it).
    static bool openURL(const std::string& url);

    static void setURLObserver(std::function<void(const OpenedURL&)> observer);
    // With it on, accepted addresses go to `xdg-open` (when it is installed), run directly with the address as its
    // only argument: no shell ever sees the address.
    static void setLaunchBrowser(bool enabled);
    // The program that opens addresses: a name looked up on PATH, or a path (tests point it at a stand-in).
    static void setBrowserLauncher(const std::string& program);
    // Told each address that could not be opened because the launcher is missing (the one log line says so
    // too), so the program can show the address to the player instead.
    static void setNoBrowserObserver(std::function<void(const std::string&)> observer);
    static void setFrameCounter(std::function<uint64_t()> counter);
    // Observers off, browser off, the launcher back to xdg-open, frame 0.
    static void reset();

    // Whether the scheme is one that openURL opens.
    static bool isOpenableURL(const std::string& url);
};

}  // namespace engine
