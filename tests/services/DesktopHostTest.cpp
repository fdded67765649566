// The desktop host behind the bridge: what each host method does on a machine without a phone's services.

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameTestSupport.h"
#include "bridge/HostMethods.h"
#include "bridge/NativeBridge.h"
#include "bridge/ServiceConfig.h"
#include "host/DesktopHost.h"
#include "host/Leaderboards.h"
#include "services/FireBaseManager.h"
#include "services/SocialManager.h"
#include "services/Vibrator.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"

namespace {

using gametest::GameTest;

DesktopHostOptions fakingAds() {
    DesktopHostOptions options;
    options.fakeAds = true;
    return options;
}

DesktopHostOptions reportingBanner(float height) {
    DesktopHostOptions options;
    options.bannerHeight = height;
    return options;
}

DesktopHostOptions keepingDataIn(const std::string& folder) {
    DesktopHostOptions options;
    options.dataDir = folder;
    return options;
}

// Installs the desktop host's methods over the test's host registry. The options used stay in
// options_, because the tests ask DesktopHost for leaderboard paths with the same options. A
// second install in one test replaces the behaviour of the first.
class DesktopHostTest : public GameTest {
protected:
    void install(DesktopHostOptions options = {}) {
        options_ = std::move(options);
        DesktopHost::registerMethods(host(), options_);
    }
    // Reads the whole file in one go; a file that can't be opened gives an empty string, so a
    // missing file shows up as a failed text comparison.
    std::string fileText(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    DesktopHostOptions options_;
};

// Walks the bridge's own table of methods, so an entry added there without a desktop counterpart,
// or with a different signature, fails here with its name in the message.
TEST_F(DesktopHostTest, EveryBridgeMethodIsThere) {
    install();
    const std::string activity = ServiceConfig::kHostActivityClass;
    for (const HostMethod& method : kHostMethods) {
        EXPECT_TRUE(host().has(activity, method.name, method.signature)) << method.name;
    }
}

// Without the option the methods exist but answer false and log no ad. With it, each call answers
// true and logs the host method's name, not the name of the bridge function that was called.
TEST_F(DesktopHostTest, AdsAreNeverShownUnlessFaked) {
    install();
    EXPECT_FALSE(showFullScreenAds());
    EXPECT_FALSE(showNormalVideoAds());
    EXPECT_FALSE(showAppLovinReward());
    EXPECT_EQ(log_.countContaining("ad shown"), 0u);

    install(fakingAds());
    EXPECT_TRUE(showFullScreenAds());
    EXPECT_TRUE(showVungleRewardVideoAds());
    EXPECT_EQ(log_.countExact("ad shown: showAdmobInter"), 1u);
    EXPECT_EQ(log_.countExact("ad shown: showVungleReward"), 1u);
}

// Follows the whole path: the offset of 49 lets the title ad through, the faked AdMob method says
// yes, and that answer moves the last ad time. The event reaches the desktop host as well, which
// writes it to the log as an analytics line.
TEST_F(DesktopHostTest, FakedAdsResetThePacingClock) {
    install(fakingAds());
    struct FreshAds : SystemHelper::FireBaseManager {} ads;
    advanceClock(49);
    ads.ShowTitleAds();
    EXPECT_EQ(ads.getLastAdTime(), now());
    EXPECT_EQ(log_.countExact("analytics event Ads_Ending_Show_Admob"), 1u);
}

// The bridge passes on the configured height, 50 by default, and RKMachine scales it. For the 750
// by 1334 frame set first, the factor is 1.43: 50 becomes 71.5 and 90 becomes 128.7.
TEST_F(DesktopHostTest, BannerHeightIsASetting) {
    engine::Director::getInstance()->setFrameSize(750, 1334);
    install();
    EXPECT_FLOAT_EQ(getBannerAdsHeight(), 50.f);
    EXPECT_NEAR(RKMachine::getAdHeight(), 71.5f, 1e-3);
    install(reportingBanner(90.f));
    EXPECT_FLOAT_EQ(getBannerAdsHeight(), 90.f);
    EXPECT_NEAR(RKMachine::getAdHeight(), 128.7f, 1e-3);
}

// Each submission adds a line to its own board's file, with the score cut to a whole number,
// 1200.7 to 1200. The clock advance of 90061 seconds is a day, an hour, a minute and a second,
// hence the second date.
TEST_F(DesktopHostTest, LeaderboardSubmissionsAreKeptPerLeaderboardWithTheirDates) {
    install(keepingDataIn(folder()));
    setClock(1767225600);  // 2026-01-01 00:00:00 UTC
    SystemHelper::SocialManager::submitScoreToGameService("Brisquet_Fossil_Panic", 1200.7f);
    advanceClock(90061);
    SystemHelper::SocialManager::submitScoreToGameService("Brisquet_Fossil_Panic", 800.f);
    SystemHelper::SocialManager::submitScoreToGameService("CgkIu7PQ6pAfEAIQAQ", 55.f);
    EXPECT_EQ(fileText(DesktopHost::leaderboardFile(options_, "Brisquet_Fossil_Panic")),
              "1200 2026-01-01T00:00:00Z\n800 2026-01-02T01:01:01Z\n");
    EXPECT_EQ(fileText(DesktopHost::leaderboardFile(options_, "CgkIu7PQ6pAfEAIQAQ")), "55 2026-01-02T01:01:01Z\n");
    EXPECT_EQ(std::filesystem::path(DesktopHost::leaderboardFolder(options_)).parent_path().string(), folder());

    // Cleared so that only the lines written by showing the boards are counted. The best of the
    // first board is 1200, although 800 was submitted later.
    log_.clear();
    SystemHelper::SocialManager::showLeaderBoardService();
    EXPECT_EQ(log_.countExact("leaderboard Brisquet_Fossil_Panic: best 1200"), 1u);
    EXPECT_EQ(log_.countExact("leaderboard CgkIu7PQ6pAfEAIQAQ: best 55"), 1u);
}

// Of the four lines in the file, three are read: a bare number gets an empty date, and the line
// that isn't a number is dropped. Entries keep the file's order until bestEntries sorts them, here
// with the fewest first.
TEST_F(DesktopHostTest, OlderFilesWithoutDatesStillReadAndTimesAreBestWhenFewest) {
    DesktopHostOptions options = keepingDataIn(folder());
    std::vector<std::string> shown;
    // Joins what the callback receives into one string, so a single comparison covers the board,
    // the kind of result and the file.
    options.onShowLeaderboard = [&](const std::string& board, const std::string& file, bool keepsTimes) {
        shown.push_back(board + (keepsTimes ? " times " : " scores ") + file);
    };
    install(options);
    const std::string trial = "CgkIu7PQ6pAfEAIQBw";  // the time trial on easy
    // Opening a file for writing doesn't create its folder, and no score has been submitted yet
    // that could have made it.
    std::filesystem::create_directories(DesktopHost::leaderboardFolder(options_));
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // next line reads it.
    std::ofstream(DesktopHost::leaderboardFile(options_, trial)) << "95\n120 2026-01-03T10:00:00Z\nnot a line\n61\n";
    const std::vector<host::LeaderboardEntry> read = host::readLeaderboard(DesktopHost::leaderboardFile(options_, trial));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].score, 120);
    EXPECT_EQ(read[1].date, "2026-01-03T10:00:00Z");
    EXPECT_EQ(read[0].date, "");
    // True ranks the fewest first and 2 limits the list, so 95, 120 and 61 come back as 61 and 95.
    const auto fastest = host::bestEntries(read, true, 2);
    ASSERT_EQ(fastest.size(), 2u);
    EXPECT_EQ(fastest[0].score, 61);
    EXPECT_EQ(fastest[1].score, 95);

    // Showing the leaderboard takes no board name; mode and difficulty in the game state select
    // it, so both must be set before the call.
    GameManager::getInstance()->setGameMode(GameMode::TimeTrial);
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
    SystemHelper::SocialManager::showLeaderBoardService();
    EXPECT_EQ(log_.countExact("leaderboard " + trial + ": best 61"), 1u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], trial + " times " + DesktopHost::leaderboardFile(options_, trial));
}

// The name is turned into a file directly inside the leaderboard folder. The parent path is
// compared as text, so a path that still contained the dots would not match. The file is then read
// back to show that the score was kept there.
TEST_F(DesktopHostTest, LeaderboardNamesCannotLeaveTheirFolder) {
    install(keepingDataIn(folder()));
    submitScoreToGameCenter("../../escape", 3.f);
    const std::string file = DesktopHost::leaderboardFile(options_, "../../escape");
    EXPECT_EQ(std::filesystem::path(file).parent_path().string(), DesktopHost::leaderboardFolder(options_));
    EXPECT_EQ(fileText(file).substr(0, 2), "3 ");
}

TEST_F(DesktopHostTest, LeaderboardsAreEmptyAtFirst) {
    install(keepingDataIn(folder()));
    showLeaderBoard();
    EXPECT_EQ(log_.countExact("the leaderboards are empty"), 1u);
}

// Each vibration writes a log line, but only the long light one runs the callback, so three calls
// give one shake.
TEST_F(DesktopHostTest, VibrationsAreLoggedAndTheLongOneShakes) {
    int shakes = 0;
    DesktopHostOptions options;
    options.onLongVibration = [&] { ++shakes; };
    install(options);
    SystemHelper::Vibrator::makeVibrateSuperLight();
    SystemHelper::Vibrator::makeVibrateLongLight();
    SystemHelper::Vibrator::makeVibrateNormal();
    EXPECT_EQ(log_.countExact("vibration: vibrateSuperLight"), 1u);
    EXPECT_EQ(log_.countExact("vibration: vibrateLightLong"), 1u);
    EXPECT_EQ(log_.countExact("vibration: vibrateNormal"), 1u);
    EXPECT_EQ(shakes, 1);
}

// The answer comes from state the host keeps: false after install, true once sign-in has been
// called.
TEST_F(DesktopHostTest, SignInIsRemembered) {
    install();
    EXPECT_FALSE(isSigninGameCenter());
    signInGameCenter();
    EXPECT_TRUE(isSigninGameCenter());
}

// No install here: startGame has to register the host methods itself, which the check for
// GetBannerHeight confirms after the splash scene is running.
TEST_F(DesktopHostTest, StartingTheGameRunsTheSplash) {
    engine::Director::getInstance()->setFrameSize(750, 1334);
    ASSERT_TRUE(DesktopHost::startGame(host(), {}, StartOptions{}));
    EXPECT_STREQ(runningScene()->getClassName(), "SplashScene");
    EXPECT_TRUE(host().has(ServiceConfig::kHostActivityClass, "GetBannerHeight", "()F"));
    frames(1);
}

// A false result has two meanings, told apart by the error text: filled when a known option has a
// bad value, empty when the option isn't one of the desktop host's, as with --frames.
TEST_F(DesktopHostTest, CommandLineOptions) {
    DesktopHostOptions options;
    std::string error;
    EXPECT_TRUE(DesktopHostOptions::isDesktopHostOption("--fake-ads"));
    EXPECT_FALSE(DesktopHostOptions::takesValue("--fake-ads"));
    EXPECT_TRUE(DesktopHostOptions::takesValue("--banner-height"));
    EXPECT_TRUE(options.parse("--fake-ads", "", error));
    EXPECT_TRUE(options.fakeAds);
    EXPECT_TRUE(options.parse("--banner-height", "72.5", error));
    EXPECT_FLOAT_EQ(options.bannerHeight, 72.5f);
    // Covers an empty value, text, a negative number, trailing characters, and two that C's number
    // parsing accepts, nan and 1e9, so reading a number successfully is not enough. A refused
    // value leaves the earlier 72.5 in place.
    for (const char* bad : {"", "tall", "-3", "12px", "nan", "1e9"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(options.parse("--banner-height", bad, error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FLOAT_EQ(options.bannerHeight, 72.5f);
    EXPECT_FALSE(options.parse("--frames", "3", error));
    EXPECT_TRUE(error.empty());
}

}  // namespace
