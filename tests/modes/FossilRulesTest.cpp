// The fossil challenge's rules without a board: the stage files, Mama's clock, the panic creep, the bonus and
// the stored stage, and the fragment freed once.

#include <gtest/gtest.h>

#include "modes/FossilRules.h"

namespace {

// One frame at sixty a second, so an expected frame number is seconds times 60: a warning at frame
// 2000 comes after 33.3 s.
constexpr float kStep = 1.f / 60.f;

TEST(FossilRulesTest, StageFileFollowsTheStoredStage) {
    EXPECT_EQ(FossilRules::stageFileName(1), "Fossil/Fosil_stage_01.tmx");
    EXPECT_EQ(FossilRules::stageFileName(45), "Fossil/Fosil_stage_45.tmx");
    // A stored stage of 0 still has to name a real file, so it falls back to the first stage.
    EXPECT_EQ(FossilRules::stageFileName(0), "Fossil/Fosil_stage_01.tmx");
}

// The frame (from the first shot) at which each warning and each expiry comes, over `frames` frames.
struct ClockRun {
    std::vector<int> warnings, expiries;
    std::vector<float> meterAfterExpiry;
};
// Steps the caller's own clock, so its state carries over, while the frame numbers start again at
// 1 with each call. The two flags are read independently: a tick that both warned and expired
// would appear in both lists.
ClockRun run(FossilClock& clock, int frames) {
    ClockRun out;
    for (int frame = 1; frame <= frames; ++frame) {
        const FossilClock::Tick tick = clock.step(kStep);
        if (tick.warn) out.warnings.push_back(frame);
        if (tick.expired) {
            out.expiries.push_back(frame);
            out.meterAfterExpiry.push_back(tick.meter);
        }
    }
    return out;
}

TEST(FossilRulesTest, StrategicClockWarnsAtASixthLeftAndRunsOutAfterFortySeconds) {
    FossilClock clock(FossilRules::clockPeriod(EndlessMode::Easy));
    EXPECT_FLOAT_EQ(clock.period(), 40.f);
    // The run ends exactly on the second expiry, so a clock even one frame late would leave that
    // list short. A sixth of 2400 frames is 400, which puts the warnings at 2400 - 400 = 2000 and
    // 2400 + 2000 = 4400.
    const ClockRun r = run(clock, 2 * 2400);
    // 33.3 s, 40 s, then again from the refill.
    EXPECT_EQ(r.warnings, (std::vector<int>{2000, 4400}));
    EXPECT_EQ(r.expiries, (std::vector<int>{2400, 4800}));
    // The expiring tick already reports the refilled meter, not an empty one.
    EXPECT_EQ(r.meterAfterExpiry, (std::vector<float>{100.f, 100.f}));
}

TEST(FossilRulesTest, PanicClockWarnsAndRefillsEveryTwentySeconds) {
    for (EndlessMode difficulty : {EndlessMode::Normal, EndlessMode::Hard}) {
        FossilClock clock(FossilRules::clockPeriod(difficulty));
        const ClockRun r = run(clock, 3 * 1200);
        EXPECT_EQ(r.warnings, (std::vector<int>{1000, 2200, 3400}));
        EXPECT_EQ(r.expiries, (std::vector<int>{1200, 2400, 3600}));
    }
}

TEST(FossilRulesTest, ClockMeterShowsTheShareOfThePeriodLeft) {
    FossilClock clock(40.f);
    FossilClock::Tick tick;
    // 600 steps are 10 s of 40, leaving 30 / 40 = 75 percent. The tolerance absorbs the rounding
    // of the repeated float steps.
    for (int i = 0; i < 600; ++i) tick = clock.step(kStep);
    EXPECT_NEAR(tick.meter, 75.f, 1e-3f);
    EXPECT_FALSE(tick.warn);
    EXPECT_TRUE(clock.isWarningArmed());
}

TEST(FossilRulesTest, OnlyPanicCreepsAndItsSpeedFollowsTheStageBand) {
    // Both sides of each band edge are listed, 14 and 15, then 29 and 30, so an edge moved by one
    // stage fails.
    const std::pair<int, float> bands[] = {{1, 2.5f}, {14, 2.5f}, {15, 3.5f}, {29, 3.5f}, {30, 3.f}, {45, 3.f}};
    for (const auto& [stage, speed] : bands) {
        SCOPED_TRACE(stage);
        WallCreep panic(EndlessMode::Normal, stage);
        panic.onFirstShot();
        EXPECT_FLOAT_EQ(panic.drop(1.f), speed);
        WallCreep strategic(EndlessMode::Easy, stage);
        strategic.onFirstShot();
        // Creeping is a state apart from the distance: strategic reports it after the first shot
        // and still drops by zero.
        EXPECT_TRUE(strategic.isCreeping());
        EXPECT_FLOAT_EQ(strategic.drop(1.f), 0.f);
    }
}

TEST(FossilRulesTest, PanicCreepHaltsWhileTheDangerCountdownRunsAndGoesOnAfter) {
    WallCreep creep(EndlessMode::Normal, 14);
    // Before the first shot the wall waits.
    creep.endOfPass(false, false);
    EXPECT_FALSE(creep.isCreeping());
    creep.onFirstShot();
    creep.endOfPass(false, true);
    EXPECT_TRUE(creep.isCreeping());
    // An egg reaches the line: the countdown starts and the wall stops, for as long as an egg stays there.
    creep.onDangerStarted();
    for (int i = 0; i < 100; ++i) {
        creep.endOfPass(true, true);
        EXPECT_FLOAT_EQ(creep.drop(kStep), 0.f);
    }
    // The line is free again (the egg was shot away): the creep resumes.
    creep.endOfPass(false, true);
    // Only one step's worth, about 0.042 points: the 100 halted frames are not made up.
    EXPECT_NEAR(creep.drop(kStep), 2.5f / 60.f, 1e-6f);
}

TEST(FossilRulesTest, StrategicReindexesOnlyFromTheFirstShotOrAStompUntilTheStompEnds) {
    WallCreep creep(EndlessMode::Easy, 1);
    creep.endOfPass(false, true);
    EXPECT_FALSE(creep.isCreeping());
    creep.onStompStarted();
    EXPECT_TRUE(creep.isCreeping());
    creep.onStompEnded();
    // The same pass that would set a panic wall creeping again must leave a strategic one still.
    creep.endOfPass(false, true);
    EXPECT_FALSE(creep.isCreeping());
}

TEST(FossilRulesTest, ClearBonusRepeatsEveryThreeStages) {
    // The place in the cycle is (stage - 1) % 3: stage 44 gives 43 % 3 = 1, the second bonus.
    const std::pair<int, int> cases[] = {{1, 500}, {2, 1000}, {3, 2000}, {4, 500}, {44, 1000}, {45, 2000}};
    for (const auto& [stage, bonus] : cases) EXPECT_EQ(FossilRules::clearBonus(stage), bonus) << stage;
}

TEST(FossilRulesTest, StoredStageAdvancesAndStopsAtFortySix) {
    EXPECT_EQ(FossilRules::stageAfterClear(1), 2);
    EXPECT_EQ(FossilRules::stageAfterClear(45), 46);
    EXPECT_EQ(FossilRules::stageAfterClear(46), 46);
}

TEST(FossilRulesTest, GlowPictureIsNamedAfterTheFragment) {
    EXPECT_EQ(FossilRules::glowFrameName("fossil_01_1.png"), "fossil_01_1_blur.png");
    EXPECT_EQ(FossilRules::glowFrameName("fossil"), "fossil_blur.png");
}

TEST(FossilRulesTest, AnchorIsFreedOnceWhicheverWayComesFirst) {
    AnchorRelease blastFirst;
    EXPECT_TRUE(blastFirst.release(AnchorRelease::How::Removed));
    // The later release is refused and leaves the first cause in place, so a caller acting on true
    // acts once.
    EXPECT_FALSE(blastFirst.release(AnchorRelease::How::Fell));
    EXPECT_EQ(blastFirst.how(), AnchorRelease::How::Removed);
    AnchorRelease fallFirst;
    EXPECT_FALSE(fallFirst.isReleased());
    EXPECT_TRUE(fallFirst.release(AnchorRelease::How::Fell));
    EXPECT_FALSE(fallFirst.release(AnchorRelease::How::Removed));
    EXPECT_EQ(fallFirst.how(), AnchorRelease::How::Fell);
}

}  // namespace
