// Opening addresses: what is recorded, what is refused, and how the browser is started.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "SoundFiles.h"
#include "engine/Platform.h"

namespace {

using engine::OpenedURL;
using engine::Platform;
using platform_test::LogCapture;
using platform_test::TempFolder;

// Platform keeps its state in statics, so it is reset on both sides of a test. The observer
// captures this fixture, which is why TearDown resets Platform while opened_ still exists.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::reset();
        Platform::setURLObserver([this](const OpenedURL& opened) { opened_.push_back(opened); });
    }
    void TearDown() override { Platform::reset(); }
    std::vector<OpenedURL> opened_;
};

TEST_F(PlatformTest, AcceptedAddressesAreRecordedWithTheirFrame) {
    uint64_t frame = 120;
    // The counter reads the local by reference, so changing it to 300 between the two calls shows
    // that the frame is taken at each openURL and not when the counter is installed.
    Platform::setFrameCounter([&] { return frame; });
    EXPECT_TRUE(Platform::openURL("https://example.org/privacy"));
    frame = 300;
    EXPECT_TRUE(Platform::openURL("market://details?id=org.example.pellomar"));
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[0].frame, 120u);
    EXPECT_EQ(opened_[0].url, "https://example.org/privacy");
    EXPECT_EQ(opened_[1].frame, 300u);
    EXPECT_EQ(opened_[1].url, "market://details?id=org.example.pellomar");
}

TEST_F(PlatformTest, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The refused rows sit close to accepted ones: a scheme with nothing after it, a scheme
    // without the slashes, and an accepted scheme preceded by another character. The upper-case
    // row shows that the scheme is matched regardless of case.
    const Case cases[] = {
        {"http://example.org", true},
        {"https://play.example.com/store/apps/details?id=org.example.pellomar", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"market://details?id=org.example.pellomar", true},
        {"", false},
        {"example.org", false},
        {"http:", false},
        {"https://", false},
        {"http:example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"-https://example.org", false},
        {"xhttps://example.org", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
    };
    LogCapture log;
    size_t refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // opened_ grows over the whole table, so each row is judged by the difference: one new
        // entry if accepted, none if refused.
        const size_t before = opened_.size();
        EXPECT_EQ(Platform::openURL(c.url), c.opened);
        EXPECT_EQ(opened_.size() - before, c.opened ? 1u : 0u);
        if (!c.opened) ++refused;
    }
    // One log line per refusal: the table has eleven refused rows, the empty address among them.
    EXPECT_EQ(log.count("refusing to open"), refused);
}

// A stand-in browser that writes how many arguments it got and the first one, byte for byte.
std::filesystem::path writeStandInBrowser(const TempFolder& folder) {
    const auto script = folder / "browser";
    // The script writes to a temporary name and then renames it, so waitForFile can't see a
    // half-written result. The stream is a temporary, closed at the end of this statement, before
    // the script can be run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

std::string waitForFile(const std::filesystem::path& path) {
    // Waits at most 500 x 10 ms, about five seconds. If the file never appears the result is an
    // empty string, so the caller's comparison fails instead of hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(PlatformTest, TheAddressReachesTheBrowserAsOneArgumentWithoutAShell) {
    TempFolder folder;
    const auto browser = writeStandInBrowser(folder);
    const auto marker = folder / "touched";
    // Each touch would create the marker if a shell expanded the address, and the space would
    // split it into two arguments. The expected output is therefore a count of 1 followed by the
    // unchanged address.
    const std::string url = "https://example.org/a b?q=$(touch " + marker.string() + ")&x=`touch " +
                            marker.string() + "`;touch " + marker.string() + "|'\"";
    Platform::setBrowserLauncher(browser.string());
    Platform::setLaunchBrowser(true);
    ASSERT_TRUE(Platform::openURL(url));
    EXPECT_EQ(waitForFile(browser.string() + ".out"), "1\n" + url);
    // Checked after waitForFile, when the script has already run; earlier, a missing marker would
    // prove nothing.
    EXPECT_FALSE(std::filesystem::exists(marker));
    ASSERT_EQ(opened_.size(), 1u);
}

TEST_F(PlatformTest, BrowserStaysClosedUnlessTurnedOn) {
    TempFolder folder;
    const auto browser = writeStandInBrowser(folder);
    Platform::setBrowserLauncher(browser.string());
    ASSERT_TRUE(Platform::openURL("https://example.org/"));
    // The browser runs as a separate process, so its absence can only be judged after giving a
    // wrongly started one time to write its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(browser.string() + ".out"));
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(PlatformTest, AMissingBrowserGivesOneLineAndTheAddressToShowEachTime) {
    LogCapture log;
    std::vector<std::string> toShow;
    Platform::setNoBrowserObserver([&](const std::string& url) { toShow.push_back(url); });
    Platform::setBrowserLauncher("pellomar-no-such-browser");
    Platform::setLaunchBrowser(true);
    EXPECT_FALSE(Platform::openURL("https://example.org/1"));
    EXPECT_FALSE(Platform::openURL("https://example.org/2"));
    // Both addresses are recorded although openURL returned false: the observer reports accepted
    // addresses, not successful launches.
    EXPECT_EQ(opened_.size(), 2u);
    EXPECT_EQ(log.count("pellomar-no-such-browser"), 2u);
    EXPECT_EQ(log.count("https://example.org/1 not opened: pellomar-no-such-browser is not installed"), 1u);
    EXPECT_EQ(toShow, (std::vector<std::string>{"https://example.org/1", "https://example.org/2"}));
    // With the browser off nothing is missing: the address is only logged.
    Platform::setLaunchBrowser(false);
    EXPECT_TRUE(Platform::openURL("https://example.org/3"));
    EXPECT_EQ(toShow.size(), 2u);
}

}  // namespace

namespace {

TEST_F(PlatformTest, EveryAcceptedAddressIsLoggedWhetherOrNotItIsOpened) {
    TempFolder folder;
    const auto browser = writeStandInBrowser(folder);
    LogCapture log;
    ASSERT_TRUE(Platform::openURL("https://example.org/off"));
    EXPECT_EQ(log.count("https://example.org/off not handed to a browser"), 1u);

    Platform::setLaunchBrowser(true);
    Platform::setBrowserLauncher(browser.string());
    ASSERT_TRUE(Platform::openURL("https://example.org/on"));
    EXPECT_EQ(log.count("opening https://example.org/on with " + browser.string()), 1u);
    // Only the wait matters here, not the text: the script must finish its rename before the
    // folder is removed at the end of the test.
    waitForFile(browser.string() + ".out");

    Platform::setBrowserLauncher("pellomar-no-such-browser");
    EXPECT_FALSE(Platform::openURL("https://example.org/none"));
    EXPECT_EQ(log.count("https://example.org/none not opened"), 1u);

    EXPECT_FALSE(Platform::openURL("file:///etc/passwd"));
    EXPECT_EQ(log.count("file:///etc/passwd"), 1u);  // the refusal alone
}

}  // namespace
