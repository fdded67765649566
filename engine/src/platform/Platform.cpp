/*
 * Decides whether an address may be opened, reports it to an observer and, if launching is on,
 * starts a browser launcher with it. The settings live in one state object behind a mutex. openURL
 * copies what it needs under the lock and calls observers after letting go of it, because a
 * callback that used one of the setters would otherwise deadlock on the non-recursive mutex. The
 * launcher runs as a separate process, and a small background thread waits for it.
 */
#include "engine/Platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/Log.h"

// POSIX leaves this declaration to the program; it is passed on so that the launcher inherits the
// environment.
extern char** environ;

namespace engine {
namespace {

constexpr const char* kDefaultLauncher = "xdg-open";
constexpr std::array<std::string_view, 3> kOpenableSchemes = {"http", "https", "market"};

struct PlatformState {
    std::mutex mutex;
    std::function<void(const OpenedURL&)> observer;
    std::function<uint64_t()> frameCounter;
    bool launchBrowser = false;
    std::string launcher = kDefaultLauncher;
    std::function<void(const std::string&)> noBrowserObserver;
};

PlatformState& state() {
    static PlatformState s;
    return s;
}

bool isExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The launcher's full path: as given when it names a path, else the first match on PATH.
std::optional<std::string> findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return isExecutable(program) ? std::optional(program) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    // Takes one directory per turn and skips empty entries: "/usr/bin::/bin" tries /usr/bin and
    // then /bin. A PATH that is set but empty finds nothing, while an unset one uses the default
    // list.
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        std::string candidate = std::string(dir) + "/" + program;
        if (isExecutable(candidate)) return candidate;
    }
    return std::nullopt;
}

// Starts `program url` directly (no shell) with its output silenced, and reaps it in the background.
bool spawnDetached(const std::string& program, const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string arg0 = program;
    std::string arg1 = url;
    // The address is a single argument, so characters such as '&' or ';' in it have no special
    // meaning. The local strings exist because argv needs writable char pointers.
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error code itself, so strerror gets that value and not errno.
    if (error != 0) {
        log("platform", "cannot start %s: %s", program.c_str(), std::strerror(error));
        return false;
    }
    // An ended child stays a zombie until someone waits for it, and waiting here would block the
    // caller. pid is captured by value because this function returns first.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

bool Platform::isOpenableURL(const std::string& url) {
    const size_t colon = url.find(':');
    // Turns down text without a scheme separator as well as a bare "http:".
    if (colon == std::string::npos || colon + 1 >= url.size()) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kOpenableSchemes.begin(), kOpenableSchemes.end(), scheme) == kOpenableSchemes.end()) return false;
    // Web addresses need a host after "//".
    if (scheme != "market") return url.compare(colon + 1, 2, "//") == 0 && url.size() > colon + 3;
    return true;
}

// True means that the address was accepted while the browser is off, or that the launcher was
// started; it does not say that a page opened.
bool Platform::openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        log("platform", "refusing to open \"%s\": only http, https and market addresses are opened", url.c_str());
        return false;
    }
    PlatformState& s = state();
    std::function<void(const OpenedURL&)> observer;
    std::function<uint64_t()> frameCounter;
    bool launch;
    std::string launcher;
    {
        std::lock_guard lock(s.mutex);
        observer = s.observer;
        frameCounter = s.frameCounter;
        launch = s.launchBrowser;
        launcher = s.launcher;
    }
    // Told about every accepted address before any launch, even with the browser off. Without a
    // counter the frame is 0.
    if (observer) observer(OpenedURL{frameCounter ? frameCounter() : 0, url});
    // One line for every address, opened or not.
    if (!launch) {
        log("platform", "address %s not handed to a browser (the browser is off)", url.c_str());
        return true;
    }

    const std::optional<std::string> program = findProgram(launcher);
    if (!program) {
        log("platform", "address %s not opened: %s is not installed", url.c_str(), launcher.c_str());
        std::function<void(const std::string&)> noBrowser;
        {
            std::lock_guard lock(s.mutex);
            // Read only now, so a handler that the URL observer has just set is already used. It
            // is called when no launcher is found, not when starting one fails.
            noBrowser = s.noBrowserObserver;
        }
        if (noBrowser) noBrowser(url);
        return false;
    }
    log("platform", "opening %s with %s", url.c_str(), program->c_str());
    return spawnDetached(*program, url);
}

void Platform::setURLObserver(std::function<void(const OpenedURL&)> observer) {
    PlatformState& s = state();
    std::lock_guard lock(s.mutex);
    s.observer = std::move(observer);
}

void Platform::setLaunchBrowser(bool enabled) {
    PlatformState& s = state();
    std::lock_guard lock(s.mutex);
    s.launchBrowser = enabled;
}

void Platform::setBrowserLauncher(const std::string& program) {
    PlatformState& s = state();
    std::lock_guard lock(s.mutex);
    // Empty text goes back to the default launcher. An openURL already past its copy step still
    // uses the old one.
    s.launcher = program.empty() ? kDefaultLauncher : program;
}

void Platform::setNoBrowserObserver(std::function<void(const std::string&)> observer) {
    PlatformState& s = state();
    std::lock_guard lock(s.mutex);
    s.noBrowserObserver = std::move(observer);
}

void Platform::setFrameCounter(std::function<uint64_t()> counter) {
    PlatformState& s = state();
    std::lock_guard lock(s.mutex);
    s.frameCounter = std::move(counter);
}

// Repeats the initial values of PlatformState, so a new field there needs a line here as well.
void Platform::reset() {
    PlatformState& s = state();
    std::lock_guard lock(s.mutex);
    s.observer = nullptr;
    s.frameCounter = nullptr;
    s.launchBrowser = false;
    s.launcher = kDefaultLauncher;
    s.noBrowserObserver = nullptr;
}

}  // namespace engine
