// A game played with the mouse in a real window (Xvfb, clicks sent by xdotool), recorded there, replays
// headless to the same end: the window's frames step the game as a headless run's do.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/ProgramRun.h"

namespace hosttest {
namespace {

const std::string kSource = PELLOMAR_SOURCE_DIR;

bool onPath(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(WindowRecording, MouseClicksRecordedInAWindowReplayHeadlessToTheSameEnd) {
    if (std::string(PELLOMAR_PROGRAM_EMULATOR).size() > 0) GTEST_SKIP() << "no window under the emulator";
    ASSERT_TRUE(onPath("Xvfb") && onPath("xdotool")) << "scripts/deps.sh installs Xvfb and xdotool";
    ScratchDir scratch;
    const std::string program = std::string(PELLOMAR_BINARY_DIR) + "/bin/pellomar";
    const std::string command = "bash '" + kSource + "/tests/host/record-window.sh' '" + program + "' '" + kSource +
                                "/assets' '" + scratch.path() + "' 600";
    ASSERT_EQ(std::system(command.c_str()), 0) << scratch.read("window.log");

    const std::string recording = scratch.read("window.txt");
    EXPECT_NE(recording.find("options --screen 450x800 --start game --mode 0"), std::string::npos) << recording;
    EXPECT_EQ(count(recording, "\ndown "), 4u) << recording;
    EXPECT_EQ(count(recording, "\nup "), 4u) << recording;
    EXPECT_NE(recording.find("checkpoint 600 "), std::string::npos) << recording;

    const ProgramResult replay = runPellomar(
        {"--headless", "--assets", kSource + "/assets", "--data", scratch.file("replay-data"), "--script", "window.txt"},
        scratch.path());
    EXPECT_EQ(replay.status, 0) << replay.err;
}

}  // namespace
}  // namespace hosttest
