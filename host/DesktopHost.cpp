/*
 * Answers the game's calls to its host with one closure for each entry of kHostMethods, all
 * registered under the same activity class. startGame registers them before the game starts, so
 * calls made while the first scene is being built can already be answered. The closures keep
 * copies of the options they use, so later changes to the options do not reach them; the sign-in
 * flag alone is shared between two of them. Submitted scores are appended to files, and showing a
 * leaderboard reads those files again. The command-line side only fills in the options.
 */
#include "host/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/NativeEntry.h"
#include "bridge/HostMethods.h"
#include "bridge/ServiceConfig.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostRegistry.h"
#include "engine/Log.h"
#include "host/Leaderboards.h"
#include "state/GameManager.h"

namespace {

constexpr const char* kLogTag = "desktop-host";

// Reads a text argument. One that is missing or of another type gives an empty string, so a short
// argument list does not throw.
std::string textArg(const std::vector<engine::HostArg>& args, size_t index) {
    if (index < args.size()) {
        if (const std::string* text = std::get_if<std::string>(&args[index])) return *text;
    }
    return "";
}

// The same for whole numbers, with 0 as the fallback: a score submitted without its number is kept
// as 0.
int32_t intArg(const std::vector<engine::HostArg>& args, size_t index) {
    if (index < args.size()) {
        if (const int32_t* value = std::get_if<int32_t>(&args[index])) return *value;
    }
    return 0;
}

// A leaderboard name as a file name: letters, digits, '-' and '_' kept, anything else '_'.
std::string fileNameOf(const std::string& board) {
    // Without this an empty board name would give a file called just ".txt".
    std::string name = board.empty() ? "unnamed" : board;
    // Works byte by byte, so "a b/c" becomes "a_b_c.txt" and no separator can lead into another
    // folder. The parameter is an unsigned char because isalnum is not defined for negative
    // values.
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !(std::isalnum(c) || c == '-' || c == '_'); },
                    '_');
    return name + ".txt";
}

// The best score in a leaderboard file; false when there is none.
// The time trial's boards keep seconds: the fewest are the best.
bool keepsTimes(const std::string& board) {
    // The table is indexed by the mode's numeric value, so its rows must stay in the order of the
    // GameMode enumerators.
    const auto& times = ServiceConfig::kLeaderboardIds[static_cast<size_t>(GameMode::TimeTrial)];
    return std::find(times.begin(), times.end(), board) != times.end();
}

}  // namespace

bool DesktopHostOptions::isDesktopHostOption(const std::string& option) {
    return option == "--fake-ads" || option == "--banner-height";
}

bool DesktopHostOptions::takesValue(const std::string& option) { return option == "--banner-height"; }

// Takes one option. The error text is cleared first, so a false return with an empty error means
// the option is not one of these, and a false return with a text means its value was bad.
bool DesktopHostOptions::parse(const std::string& option, const std::string& value, std::string& error) {
    error.clear();
    if (option == "--fake-ads") {
        fakeAds = true;
        return true;
    }
    if (option == "--banner-height") {
        char* end = nullptr;
        const float height = std::strtof(value.c_str(), &end);
        // The whole text must be a number: "50px" stops at the "p" and is refused. The range is
        // written as a negated test so that "nan", for which both comparisons are false, is
        // refused as well. The stored height changes only after this check.
        if (value.empty() || end == nullptr || *end != '\0' || !(height >= 0.f && height <= 1000.f)) {
            error = "--banner-height takes a height in points from 0 to 1000, not '" + value + "'";
            return false;
        }
        bannerHeight = height;
        return true;
    }
    return false;
}

const char* DesktopHostOptions::usage() {
    return "  --fake-ads           the ad calls report an ad shown (no ad network otherwise)\n"
           "  --banner-height N    the banner height the host reports, in points (default 50)\n";
}

// Only works out the path; the folder itself is created when a score is submitted. Submitting and
// showing both come through here, so they agree on the place.
std::string DesktopHost::leaderboardFolder(const DesktopHostOptions& options) {
    std::filesystem::path base =
        options.dataDir.empty() ? engine::FileUtils::getInstance()->getWritablePath() : options.dataDir;
    return (base / "leaderboards").string();
}

std::string DesktopHost::leaderboardFile(const DesktopHostOptions& options, const std::string& board) {
    return (std::filesystem::path(leaderboardFolder(options)) / fileNameOf(board)).string();
}

namespace {

// What the desktop does when the game calls `method`; `signedIn` is shared by the sign-in pair.
engine::HostRegistry::Method methodFor(const HostMethod& method, const DesktopHostOptions& options,
                                       const std::shared_ptr<bool>& signedIn) {
    using engine::HostArg;
    using engine::HostResult;
    // A copy of the name, which the vibration and ad closures take along for their log lines.
    const std::string name = method.name;
    // Ids that differ only in the name they log share one case. There is no default, so a new
    // HostMethodId needs a case here to get an answer.
    switch (method.id) {
        case HostMethodId::LogFireBaseEvent:
            return [](const std::vector<HostArg>& args) {
                engine::log(kLogTag, "analytics event %s", textArg(args, 0).c_str());
                return HostResult{};
            };
        case HostMethodId::VibrateSuperLight:
        case HostMethodId::VibrateLight:
        case HostMethodId::VibrateLightLong:
        case HostMethodId::VibrateNormal: {
            // Only the long vibration takes the callback along. The other three carry an empty
            // function, which the closure tests before calling.
            std::function<void()> onLong =
                method.id == HostMethodId::VibrateLightLong ? options.onLongVibration : nullptr;
            return [name, onLong](const std::vector<HostArg>&) {
                engine::log(kLogTag, "vibration: %s", name.c_str());
                if (onLong) onLong();
                return HostResult{};
            };
        }
        case HostMethodId::StartRecord:
            return [](const std::vector<HostArg>&) {
                engine::log(kLogTag, "screen recording is not available on the desktop");
                return HostResult{};
            };
        case HostMethodId::SignInGameService:
            // Captures the pointer by value, so the flag lives as long as the closures that use
            // it.
            return [signedIn](const std::vector<HostArg>&) {
                *signedIn = true;
                engine::log(kLogTag, "signed in to the game service");
                return HostResult{};
            };
        case HostMethodId::IsSigninGameService:
            // Reads the flag at the time of the call: false until the game has signed in, true
            // from then on.
            return [signedIn](const std::vector<HostArg>&) { return HostResult{*signedIn}; };
        case HostMethodId::SubmitLeaderBoard:
            // Keeps a copy of the options because the file is worked out anew at each submission.
            return [options](const std::vector<HostArg>& args) {
                const std::string board = textArg(args, 0);
                const int32_t score = intArg(args, 1);
                const std::string file = DesktopHost::leaderboardFile(options, board);
                std::error_code ignored;
                // A failure here is not looked at: if the folder is really missing, the append
                // below fails and logs it. A folder that already exists is no error.
                std::filesystem::create_directories(DesktopHost::leaderboardFolder(options), ignored);
                if (!host::appendLeaderboardEntry(file, score, engine::Clock::now())) {
                    engine::log(kLogTag, "could not keep the score %d of leaderboard %s in %s", score,
                                board.c_str(), file.c_str());
                } else {
                    engine::log(kLogTag, "leaderboard %s: %d kept in %s", board.c_str(), score, file.c_str());
                }
                return HostResult{};
            };
        case HostMethodId::ShowLeaderBoard:
            return [options](const std::vector<HostArg>&) {
                std::error_code error;
                std::filesystem::directory_iterator folder(DesktopHost::leaderboardFolder(options), error);
                bool any = false;
                // When the folder cannot be opened, for example before any score was kept, a
                // default iterator is used instead. It equals the end, so the loop does not run
                // and the boards are logged as empty.
                for (const auto& entry : error ? std::filesystem::directory_iterator() : folder) {
                    // The file's stem stands for the board's name, in the log line and in the
                    // choice between scores and times.
                    const std::string board = entry.path().stem().string();
                    // Asks for one entry, the best in the board's own sense: of 90 and 75 a time
                    // board gives 75, a score board 90.
                    const auto best =
                        host::bestEntries(host::readLeaderboard(entry.path().string()), keepsTimes(board), 1);
                    if (best.empty()) continue;
                    engine::log(kLogTag, "leaderboard %s: best %lld", board.c_str(), best.front().score);
                    any = true;
                }
                if (!any) engine::log(kLogTag, "the leaderboards are empty");
                // The phone shows the current mode's board; so does the desktop, when it has a screen to show it on.
                if (options.onShowLeaderboard) {
                    // The current mode's board is handed over whatever the loop found, so the
                    // callback may be given a file that does not exist yet.
                    const std::string board = GameManager::getInstance()->getCurrentLeaderBoardNameByCurrentMode();
                    options.onShowLeaderboard(board, DesktopHost::leaderboardFile(options, board), keepsTimes(board));
                }
                return HostResult{};
            };
        // The ad calls; on the desktop none has a network behind it.
        case HostMethodId::ShowAdmobInter:
        case HostMethodId::ShowUnityVideo:
        case HostMethodId::ShowRewardUnityVideo:
        case HostMethodId::ShowVungleVideo:
        case HostMethodId::ShowVungleReward:
        case HostMethodId::ShowApplovinVideo:
        case HostMethodId::ShowApplovinRewardVideo: {
            // One flag decides both the log line and the answer. Unless ads are faked the game
            // silently gets false, meaning no ad was shown.
            const bool fake = options.fakeAds;
            return [name, fake](const std::vector<HostArg>&) {
                if (fake) engine::log(kLogTag, "ad shown: %s", name.c_str());
                return HostResult{fake};
            };
        }
        case HostMethodId::GetBannerHeight: {
            const float bannerHeight = options.bannerHeight;
            return [bannerHeight](const std::vector<HostArg>&) { return HostResult{bannerHeight}; };
        }
    }
    // Reached by an id without a case. The empty method is still registered under that name by
    // registerMethods.
    return nullptr;
}

}  // namespace

// Makes a new sign-in flag at each call, so registering again starts signed out.
void DesktopHost::registerMethods(engine::HostRegistry& registry, const DesktopHostOptions& options) {
    auto signedIn = std::make_shared<bool>(false);
    for (const HostMethod& method : kHostMethods) {
        registry.add(ServiceConfig::kHostActivityClass, method.name, method.signature,
                     methodFor(method, options, signedIn));
    }
}

bool DesktopHost::startGame(engine::HostRegistry& registry, const DesktopHostOptions& options,
                            const StartOptions& start) {
    registerMethods(registry, options);
    ::startGame(start);
    // Success is judged by whether the director has a running scene once the game's start has
    // returned.
    return engine::Director::getInstance()->getRunningScene() != nullptr;
}
