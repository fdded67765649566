// The game killed while it writes: a headless game ends game after game (each a new best score, each counted)
// and prints the store after each; it is killed at a random moment. Afterwards the store must open as it is
// (nothing moved aside) and hold at least what the last complete print showed: a print comes after the writes
// returned, so what it shows was acknowledged.
//
// PELLOMAR_KILL_ROUNDS sets the number of kills (default 200); scripts/kill-test.sh N runs N.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "host/JsonReader.h"
#include "host/ProgramRun.h"

namespace hosttest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBestKey = "Pellomar Brisquetbest_score_0";
constexpr const char* kGamesKey = "game_end_timed";
constexpr int kGamesPerRound = 3000;  // far more than a round lives
constexpr int kScoreStep = 10000;     // round r scores r * step + game: every game a new best

int rounds() {
    const char* asked = std::getenv("PELLOMAR_KILL_ROUNDS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 200;
}

// Starts the game on `script`, kills it after `delay`, and returns what it printed.
std::string runAndKill(const ScratchDir& scratch, const std::string& script, std::chrono::milliseconds delay) {
    const std::string program = std::string(PELLOMAR_BINARY_DIR) + "/bin/pellomar";
    const std::string outPath = scratch.file("printed.txt");
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int quiet = open("/dev/null", O_WRONLY);
        if (out < 0 || quiet < 0) _exit(127);
        dup2(out, 1);
        dup2(quiet, 2);
        const std::string data = scratch.file("data");
        execl(program.c_str(), program.c_str(), "--headless", "--start", "game", "--mode", "0", "--data", data.c_str(),
              "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return scratch.read("printed.txt");
}

// The last complete print: a line cut by the kill does not count.
bool lastPrint(const std::string& printed, Json& out) {
    const size_t end = printed.rfind('\n');
    if (end == std::string::npos) return false;
    const size_t start = printed.rfind('\n', end - 1);
    std::string error;
    return parseJson(printed.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1)),
                     out, error);
}

TEST(GameKill, KilledGamesNeverLoseAnAcknowledgedWriteNorLeaveAnUnreadableStore) {
    // Under an emulator the kill would land on the emulator, at moments of its own: the native build runs it.
    if (std::string(PELLOMAR_PROGRAM_EMULATOR).size() > 0) GTEST_SKIP() << "cross build";
    ScratchDir scratch;
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delayMs(100, 900);  // start-up takes about 300 ms
    int kills = 0, acknowledged = 0, beforeFirstWrite = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 1; round <= rounds(); ++round) {
        std::ostringstream script;
        for (int game = 1; game <= kGamesPerRound; ++game)
            script << "end-game lost " << round * kScoreStep + game << "\nstore -\n";
        scratch.write("round.txt", script.str());
        const std::string printed = runAndKill(scratch, scratch.file("round.txt"), std::chrono::milliseconds(delayMs(random)));
        ++kills;

        Json before;
        const bool wrote = lastPrint(printed, before);
        if (!wrote) ++beforeFirstWrite;

        scratch.write("check.txt", "store check.json\n");
        const ProgramResult check = runPellomar(
            {"--headless", "--data", scratch.file("data"), "--script", "check.txt", "--log-calls", "check-calls.txt"},
            scratch.path(), "", 120);
        ASSERT_EQ(check.status, 0) << "round " << round << ": " << check.err;
        for (const auto& entry : fs::directory_iterator(scratch.file("data")))
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "round " << round << ": the store was unreadable and moved aside";
        const Json after = readJsonFile(scratch.file("check.json"));
        if (wrote) {
            ++acknowledged;
            ASSERT_GE(after[kBestKey].number, before[kBestKey].number) << "round " << round << " lost its best score";
            ASSERT_GE(after[kGamesKey].number, before[kGamesKey].number) << "round " << round << " lost a game";
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ figures  ] %d kills of a writing game, %d with acknowledged writes checked, %d before the first "
                "write, 0 unreadable stores, %.0f s\n",
                kills, acknowledged, beforeFirstWrite, seconds);
}

}  // namespace
}  // namespace hosttest
