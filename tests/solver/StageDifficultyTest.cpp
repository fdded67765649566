// The difficulty figure's parts and the rules that keep the stages of a difficulty in rising order.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "solver/StageDifficulty.h"

namespace {

StageResult play(bool cleared, int shots, double narrowness = 0.5, float startRoom = 8.f, float leastRoom = 4.f,
                 int atStart = 40, int left = 0) {
    StageResult r;
    r.cleared = cleared;
    r.shots = shots;
    r.narrowness = narrowness;
    r.startRoom = startRoom;
    r.leastRoom = leastRoom;
    r.breakableAtStart = atStart;
    r.breakableLeft = left;
    return r;
}

std::vector<StageFigure> figures(std::initializer_list<double> values) {
    std::vector<StageFigure> out;
    int i = 1;
    for (double v : values) out.push_back({"stage_" + std::to_string(i++), v});
    return out;
}

TEST(StageDifficulty, PartsOfTheFigure) {
    // Two of three seeds clear in 25 shots on average; greedy clears one seed in twice the shots and loses two
    // with half and all the eggs left.
    const std::vector<StageResult> planned{play(true, 20, 0.6, 8, 4), play(false, 30), play(true, 30, 0.8, 8, 2)};
    const std::vector<StageResult> greedy{play(true, 50), play(false, 10, 0, 8, 4, 40, 20), play(false, 5, 0, 8, 4, 40, 45)};
    const DifficultyFigure d = difficultyOf(planned, 3, greedy);
    EXPECT_TRUE(d.cleared);
    EXPECT_DOUBLE_EQ(d.shots, 25.0);
    EXPECT_DOUBLE_EQ(d.narrowness, 0.7);
    EXPECT_DOUBLE_EQ(d.length, 0.5);                      // √(25 / 100)
    EXPECT_DOUBLE_EQ(d.pressure, (0.5 + 0.75) / 2);        // 1 − 4/8 and 1 − 2/8
    EXPECT_DOUBLE_EQ(d.planning, (0.5 + 0.75 + 1.0) / 3);  // twice the shots; half left; more than all left
    EXPECT_DOUBLE_EQ(d.luck, 1.0 / 3);
    EXPECT_DOUBLE_EQ(d.figure, 30 * d.narrowness + 20 * d.length + 20 * d.pressure + 20 * d.planning + 10 * d.luck);
}

TEST(StageDifficulty, StageNoSeedClears) {
    // Cleared only by the fourth seed: measured on that play, luck 1. Never cleared: not cleared.
    const DifficultyFigure late = difficultyOf({play(false, 9), play(false, 9), play(false, 9), play(true, 40)}, 3, {});
    EXPECT_TRUE(late.cleared);
    EXPECT_DOUBLE_EQ(late.shots, 40.0);
    EXPECT_DOUBLE_EQ(late.luck, 1.0);
    EXPECT_DOUBLE_EQ(late.planning, 0.0);
    EXPECT_FALSE(difficultyOf({play(false, 9), play(false, 12)}, 3, {}).cleared);
}

TEST(StageDifficulty, RisingWithinADifficulty) {
    const struct {
        std::vector<StageFigure> stages;
        bool rises;
    } cases[] = {
        {figures({20, 25, 30, 35, 40, 45}), true},
        {figures({20, 30, 25, 35, 33, 45}), true},   // dips within the tolerance
        {figures({20, 40, 42, 22, 45, 50}), false},  // 22 is 12 below the three before it
        {figures({20, 24, 60, 28, 35, 70}), true},   // one hard stage does not set the bar alone
        {figures({40, 42, 38, 41, 39, 40}), false},  // flat: the thirds do not rise
        {figures({30}), true},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(risesWithin(c.stages, 10.0, why), c.rises) << why;
        EXPECT_EQ(why.empty(), c.rises) << why;
    }
}

TEST(StageDifficulty, FirstStagesAcrossDifficulties) {
    const auto easy = figures({20, 30, 40, 50, 60});
    std::string why;
    EXPECT_TRUE(startsAbove(easy, figures({61}), false, 10, why));
    EXPECT_FALSE(startsAbove(easy, figures({60}), false, 10, why));  // hard's first must be harder, strictly
    EXPECT_TRUE(startsAbove(easy, figures({30}), true, 10, why));   // normal's first: easy's middle (40) less 10
    EXPECT_FALSE(startsAbove(easy, figures({29}), true, 10, why));
    EXPECT_FALSE(startsAbove({}, figures({29}), true, 10, why));
}

TEST(StageDifficulty, ReadsTheTableTheSolverWrites) {
    const auto path = std::filesystem::temp_directory_path() / "pellomar_solver_table_test.md";
    {
        std::ofstream out(path);
        out << "| stage | cleared | difficulty |\n|---|---|---|\n| easy_stage_01 | yes | 19.0 |\n"
               "| easy_stage_02 | no | 40.5 |\nsolver: 2 stages\n";
    }
    std::vector<StageFigure> read;
    ASSERT_TRUE(readFigures(path.string(), read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].name, "easy_stage_02");
    EXPECT_DOUBLE_EQ(read[1].figure, 40.5);
    std::filesystem::remove(path);
    EXPECT_FALSE(readFigures(path.string(), read));
}

}  // namespace
