/*
 * Checks the endless rules without a board: plain functions for wall speed, added rows and visitor
 * speed, and the timers and rope countdown stepped frame by frame. Random draws are passed in as
 * functions, so the tests choose their values and can count them.
 */
#include <gtest/gtest.h>

#include "board/ShakingEggs.h"
#include "modes/EndlessRules.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

TEST(EndlessRules, WallSpeedByTheLowestRow) {
    // fast row 18, slow row 11, base 6.5; between the two the speed stays.
    const std::tuple<int, float, float> cases[] = {
        {25, 6.5f, 52.f}, {18, 6.5f, 52.f}, {17, 52.f, 52.f}, {12, 52.f, 52.f}, {11, 52.f, 6.5f},
        {3, 52.f, 6.5f}, {15, 6.5f, 6.5f},
    };
    for (const auto& [lowest, current, speed] : cases) {
        EXPECT_FLOAT_EQ(EndlessRules::wallSpeed(lowest, 18, 11, 6.5f, current), speed) << lowest;
    }
}

TEST(EndlessRules, RowsAddedAboveTheTopUpRow) {
    EXPECT_EQ(EndlessRules::topUpRow(1.f), 25);
    // 25 is the floor: 25 × 0.8 would be 20.
    EXPECT_EQ(EndlessRules::topUpRow(0.8f), 25);
    EXPECT_EQ(EndlessRules::topUpRow(1.218f), 30);  // round(30.45)
}

TEST(EndlessRules, VisitorSpeedAfterHits) {
    // Each hit adds 75 up to a cap of 485: four hits give 435, and a fifth would give 510.
    const float speeds[] = {135.f, 210.f, 285.f, 360.f, 435.f, 485.f, 485.f};
    for (int hits = 0; hits < 7; ++hits) EXPECT_FLOAT_EQ(EndlessRules::visitorSpeed(hits), speeds[hits]) << hits;
}

TEST(EndlessTimers, VisitorAt60sThenEvery70sWarnedFourSecondsBefore) {
    EndlessTimers timers;
    std::vector<int> warnings, launches;
    for (int frame = 1; frame <= 60 * 205; ++frame) {
        EndlessTimers::Step s = timers.step(kFrame, [] { return 5; });
        if (s.warnVisitor) warnings.push_back(frame);
        if (s.launchVisitor) launches.push_back(frame);
    }
    ASSERT_EQ(launches.size(), 3u);
    // The tolerance grows with each launch, as rounding to whole frames can add up.
    EXPECT_NEAR(launches[0], 60 * 60, 1);
    EXPECT_NEAR(launches[1], 60 * 130, 2);
    EXPECT_NEAR(launches[2], 60 * 200, 3);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NEAR(warnings[0], 56 * 60, 1);
    EXPECT_NEAR(warnings[1], 126 * 60, 2);
}

TEST(EndlessTimers, FirstShakeAfterNineSecondsThenByTheDraw) {
    EndlessTimers timers;
    std::vector<int> shakes;
    int draws = 0;
    for (int frame = 1; frame <= 60 * 30; ++frame) {
        if (timers.step(kFrame, [&draws] { ++draws; return 37; }).shakeEggs) shakes.push_back(frame);
    }
    ASSERT_GE(shakes.size(), 2u);
    EXPECT_EQ(draws, static_cast<int>(shakes.size()));  // one draw per shake, none on the frames between
    EXPECT_NEAR(shakes[0], 9 * 60, 1);
    // The draw of 37 is made at the first shake and sets the wait for the second.
    EXPECT_NEAR(shakes[1] - shakes[0], 60 * 12.7, 2);  // (37 + 90) / 10
    EXPECT_FLOAT_EQ(EndlessRules::nextShakeDelay(99), 18.9f);
    EXPECT_EQ(ShakingEggs::count(7), 4);
}

TEST(RopeCountdown, RunsOutAfterThreeSecondsUnlessCleared) {
    RopeCountdown rope;
    EXPECT_TRUE(rope.touched());
    EXPECT_FALSE(rope.touched());  // already running
    int frames = 0;
    while (!rope.step(kFrame) && frames < 1000) ++frames;
    // The loop does not count the step that runs out, hence the one added.
    EXPECT_NEAR(frames + 1, 180, 1);

    RopeCountdown saved;
    saved.touched();
    for (int i = 0; i < 174; ++i) EXPECT_FALSE(saved.step(kFrame));  // 2.9 s
    saved.clear();
    EXPECT_FALSE(saved.step(kFrame));
    EXPECT_TRUE(saved.touched());  // starts again from 3 s
    // Clearing at 2.9 s leaves no used time behind: the new touch gets the full three seconds, not
    // the last 0.1 s.
    EXPECT_FLOAT_EQ(saved.left(), 3.f);
}

}  // namespace
