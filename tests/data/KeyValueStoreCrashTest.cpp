// A writer process is killed at random moments; the store must always open afterwards and hold every value
// whose set had returned before the kill.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <thread>

#include "TestSupport.h"
#include "engine/KeyValueStore.h"

using engine::KeyValueStore;

namespace {

constexpr int kRounds = 220;
constexpr int kStepsPerChild = 100000;  // far more than a child lives

std::string itemKey(int round, int step) { return "round " + std::to_string(round) + " item " + std::to_string(step); }

// What step `step` of round `round` writes, one of four types in turn.
engine::Value itemValue(int round, int step) {
    switch (step % 4) {
        case 0: return engine::Value(round * 1000 + step);
        case 1: return engine::Value(std::bit_cast<float>(static_cast<uint32_t>(0x3e000000u + round * 7919u + step)));
        case 2: return engine::Value(((round + step) & 1) == 1);
        default: return engine::Value("text " + std::to_string(round) + "/" + std::to_string(step) + " ünï");
    }
}

void writeItem(KeyValueStore& store, int round, int step) {
    engine::Value v = itemValue(round, step);
    const std::string key = itemKey(round, step);
    switch (step % 4) {
        case 0: store.setIntegerForKey(key, v.asInt()); break;
        case 1: store.setFloatForKey(key, v.asFloat()); break;
        case 2: store.setBoolForKey(key, v.asBool()); break;
        default: store.setStringForKey(key, v.asString());
    }
}

// Whether a snapshot of the store holds exactly what step `step` of round `round` wrote.
bool holdsItem(const engine::ValueMap& stored, int round, int step) {
    const engine::Value& v = engine::valueAt(stored, itemKey(round, step));
    const engine::Value expected = itemValue(round, step);
    if (step % 4 == 1)  // compare floats by their bits
        return v.isDouble() && std::bit_cast<uint32_t>(v.asFloat()) == std::bit_cast<uint32_t>(expected.asFloat());
    return v == expected;
}

// The child: each step writes one item and then the shared counter, and reports the step once both returned.
[[noreturn]] void runWriter(const std::string& path, int round, int reportFd) {
    engine::setLogToStderr(false);
    auto store = KeyValueStore::open(path);
    for (int step = 0; step < kStepsPerChild; ++step) {
        writeItem(*store, round, step);
        store->setIntegerForKey("counter", round * kStepsPerChild + step);
        if (write(reportFd, &step, sizeof step) != sizeof step) _exit(3);
    }
    _exit(0);
}

int lastReportedStep(int readFd) {
    int last = -1, step = 0;
    ssize_t n;
    while ((n = read(readFd, &step, sizeof step)) == static_cast<ssize_t>(sizeof step)) last = step;
    return last;
}

TEST(KeyValueStoreCrash, KilledWritersNeverLoseAReturnedWrite) {
    datatest::TempDir dir;
    const std::string path = dir / "store.sqlite";
    std::mt19937 random(20261223);
    std::map<int, int> completedSteps;  // round -> last step reported done
    int totalWrites = 0, killsDuringOpen = 0, previousCounter = -1;
    const auto started = std::chrono::steady_clock::now();

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runWriter(path, round, fds[1]);
        }
        close(fds[1]);
        // Every fourth kill comes very early, while the child may still be opening or creating the file; the
        // others come once it has written, however long opening took on this machine.
        const bool early = round % 4 == 0;
        int firstStep = -1;
        if (!early && read(fds[0], &firstStep, sizeof firstStep) != static_cast<ssize_t>(sizeof firstStep)) firstStep = -1;
        const int maxDelayUs = early ? 1500 : 30000;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % maxDelayUs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself in round " << round;
        const int last = std::max(firstStep, lastReportedStep(fds[0]));
        close(fds[0]);
        completedSteps[round] = last;
        totalWrites += 2 * (last + 1);
        if (last < 0) ++killsDuringOpen;

        datatest::LogCapture capture;
        auto store = KeyValueStore::open(path);
        ASSERT_TRUE(store->isPersistent()) << "round " << round;
        ASSERT_TRUE(capture.lines.empty()) << "round " << round << ": " << capture.lines[0];
        // Every returned write of every round so far, values exact.
        const engine::ValueMap stored = store->toValueMap();
        for (const auto& [r, lastStep] : completedSteps)
            for (int step = 0; step <= lastStep; ++step)
                ASSERT_TRUE(holdsItem(stored, r, step)) << "round " << r << " step " << step << " after kill " << round;
        // The item of the step in flight is either absent or whole.
        if (stored.count(itemKey(round, last + 1))) {
            EXPECT_TRUE(holdsItem(stored, round, last + 1));
        }
        // The counter is the last reported step or the one after (written but not yet reported).
        const int counter = store->getIntegerForKey("counter", -1);
        if (last >= 0) {
            EXPECT_GE(counter, round * kStepsPerChild + last);
            EXPECT_LE(counter, round * kStepsPerChild + last + 1);
        } else {
            EXPECT_TRUE(counter == previousCounter || counter == round * kStepsPerChild);
        }
        previousCounter = counter;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ figures  ] %d kills, %d returned writes checked, %d kills before the first write, %.1f s\n", kRounds,
                totalWrites, killsDuringOpen, seconds);
    EXPECT_GT(totalWrites, kRounds);            // the kills did land among writes
    EXPECT_GT(killsDuringOpen, 0);              // and some while the file was being opened
}

}  // namespace
