#include "host/DesktopHost.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/NativeEntry.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostRegistry.h"
#include "engine/Log.h"
#include "host/WriteFailures.h"
#include "services/ServiceConfig.h"

namespace {

constexpr const char* kLogTag = "desktop-host";

// The ad calls of the bridge; on the desktop none has a network behind it.
constexpr std::array<const char*, 7> kAdMethods = {
    "showAdmobInter",   "showUnityVideo",    "showRewardUnityVideo",    "showVungleVideo",
    "showVungleReward", "showApplovinVideo", "showApplovinRewardVideo",
};

constexpr std::array<const char*, 4> kVibrations = {"vibrateSuperLight", "vibrateLight", "vibrateLightLong",
                                                    "vibrateNormal"};

std::string textArg(const std::vector<engine::HostArg>& args, size_t index) {
    if (index < args.size()) {
        if (const std::string* text = std::get_if<std::string>(&args[index])) return *text;
    }
    return "";
}

int32_t intArg(const std::vector<engine::HostArg>& args, size_t index) {
    if (index < args.size()) {
        if (const int32_t* value = std::get_if<int32_t>(&args[index])) return *value;
    }
    return 0;
}

// A leaderboard name as a file name: letters, digits, '-' and '_' kept, anything else '_'.
std::string fileNameOf(const std::string& board) {
    std::string name = board.empty() ? "unnamed" : board;
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !(std::isalnum(c) || c == '-' || c == '_'); },
                    '_');
    return name + ".txt";
}

// The best score in a leaderboard file; false when there is none.
bool bestScoreIn(const std::filesystem::path& file, long long& best) {
    std::ifstream in(file);
    long long score = 0;
    bool any = false;
    while (in >> score) {
        if (!any || score > best) best = score;
        any = true;
    }
    return any;
}

}  // namespace

bool DesktopHostOptions::isDesktopHostOption(const std::string& option) {
    return option == "--fake-ads" || option == "--banner-height";
}

bool DesktopHostOptions::takesValue(const std::string& option) { return option == "--banner-height"; }

bool DesktopHostOptions::parse(const std::string& option, const std::string& value, std::string& error) {
    error.clear();
    if (option == "--fake-ads") {
        fakeAds = true;
        return true;
    }
    if (option == "--banner-height") {
        char* end = nullptr;
        const float height = std::strtof(value.c_str(), &end);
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

std::string DesktopHost::leaderboardFolder(const DesktopHostOptions& options) {
    std::filesystem::path base =
        options.dataDir.empty() ? engine::FileUtils::getInstance()->getWritablePath() : options.dataDir;
    return (base / "leaderboards").string();
}

std::string DesktopHost::leaderboardFile(const DesktopHostOptions& options, const std::string& board) {
    return (std::filesystem::path(leaderboardFolder(options)) / fileNameOf(board)).string();
}

void DesktopHost::registerMethods(engine::HostRegistry& registry, const DesktopHostOptions& options) {
    using engine::HostArg;
    using engine::HostResult;
    const std::string host = ServiceConfig::kHostActivityClass;
    auto signedIn = std::make_shared<bool>(false);

    registry.add(host, "LogFireBaseEvent", "(Ljava/lang/String;)V", [](const std::vector<HostArg>& args) {
        engine::log(kLogTag, "analytics event %s", textArg(args, 0).c_str());
        return HostResult{};
    });

    for (const char* vibration : kVibrations) {
        const std::string name = vibration;
        const bool isLong = name == "vibrateLightLong";
        std::function<void()> onLong = isLong ? options.onLongVibration : nullptr;
        registry.add(host, name, "()V", [name, onLong](const std::vector<HostArg>&) {
            engine::log(kLogTag, "vibration: %s", name.c_str());
            if (onLong) onLong();
            return HostResult{};
        });
    }

    registry.add(host, "startRecord", "()V", [](const std::vector<HostArg>&) {
        engine::log(kLogTag, "screen recording is not available on the desktop");
        return HostResult{};
    });

    registry.add(host, "signInGameService", "()V", [signedIn](const std::vector<HostArg>&) {
        *signedIn = true;
        engine::log(kLogTag, "signed in to the game service");
        return HostResult{};
    });
    registry.add(host, "IsSigninGameService", "()Z",
                 [signedIn](const std::vector<HostArg>&) { return HostResult{*signedIn}; });

    registry.add(host, "submitLeaderBoard", "(Ljava/lang/String;I)V", [options](const std::vector<HostArg>& args) {
        const std::string board = textArg(args, 0);
        const int32_t score = intArg(args, 1);
        const std::string file = leaderboardFile(options, board);
        std::error_code ignored;
        std::filesystem::create_directories(leaderboardFolder(options), ignored);
        std::ofstream out(file, std::ios::app);
        out << score << '\n';
        out.close();  // a full disk shows only once the line leaves the buffer
        if (!out) {
            engine::log(kLogTag, "could not keep the score %d of leaderboard %s in %s", score, board.c_str(),
                        file.c_str());
            host::reportFailedWrite("the leaderboard file " + file, "the score did not reach the file");
        } else {
            engine::log(kLogTag, "leaderboard %s: %d kept in %s", board.c_str(), score, file.c_str());
        }
        return HostResult{};
    });

    registry.add(host, "ShowLeaderBoard", "()V", [options](const std::vector<HostArg>&) {
        std::error_code error;
        std::filesystem::directory_iterator folder(leaderboardFolder(options), error);
        bool any = false;
        for (const auto& entry : error ? std::filesystem::directory_iterator() : folder) {
            long long best = 0;
            if (!bestScoreIn(entry.path(), best)) continue;
            engine::log(kLogTag, "leaderboard %s: best %lld", entry.path().stem().string().c_str(), best);
            any = true;
        }
        if (!any) engine::log(kLogTag, "the leaderboards are empty");
        return HostResult{};
    });

    for (const char* method : kAdMethods) {
        const std::string name = method;
        const bool fake = options.fakeAds;
        registry.add(host, name, "()Z", [name, fake](const std::vector<HostArg>&) {
            if (fake) engine::log(kLogTag, "ad shown: %s", name.c_str());
            return HostResult{fake};
        });
    }

    const float bannerHeight = options.bannerHeight;
    registry.add(host, "GetBannerHeight", "()F",
                 [bannerHeight](const std::vector<HostArg>&) { return HostResult{bannerHeight}; });
}

bool DesktopHost::startGame(engine::HostRegistry& registry, const DesktopHostOptions& options,
                            const StartOptions& start) {
    registerMethods(registry, options);
    ::startGame(start);
    return engine::Director::getInstance()->getRunningScene() != nullptr;
}
