// The arithmetic of the results: final and best scores by mode, combo names and the statistics texts.

#include <gtest/gtest.h>

#include "screens/EndingResult.h"

namespace {

using EndingResult::settle;

// Checks settle() alone, without a scene. Points count as a new best only when higher than the
// stored one, a time only when lower, and an equal result is never new.
TEST(EndingResultTest, SettlesTheFinalAndTheBestScore) {
    struct Case {
        const char* what;
        GameMode mode;
        bool cleared;
        double shown;
        int storedBest;
        int finalScore, bestScore;
        bool newBest;
    };
    // Only a cleared puzzle earns the 500 points: 1200 becomes 1700, while a cleared fossil stage
    // stays at 300. In the time trial a stored 0 means no best yet, so the first 95 s is a new
    // best although 95 is above 0. The fraction is dropped before comparing, so 95.9 against 95 is
    // a tie and not a slower time.
    const Case cases[] = {
        {"endless below the best", GameMode::Endless, false, 1200, 2000, 1200, 2000, false},
        {"endless above the best", GameMode::Endless, false, 2500, 2000, 2500, 2500, true},
        {"endless equal to the best", GameMode::Endless, false, 2000, 2000, 2000, 2000, false},
        {"puzzle cleared earns the stage bonus", GameMode::Puzzle, true, 1200, 0, 1700, 1700, true},
        {"puzzle lost earns none", GameMode::Puzzle, false, 1200, 1500, 1200, 1500, false},
        {"fossil lost", GameMode::Fossil, false, 300, 0, 300, 300, true},
        {"fossil cleared earns no bonus", GameMode::Fossil, true, 300, 0, 300, 300, true},
        {"time trial first clear", GameMode::TimeTrial, true, 95.7, 0, 95, 95, true},
        {"time trial slower clear", GameMode::TimeTrial, true, 120.0, 95, 120, 95, false},
        {"time trial faster clear", GameMode::TimeTrial, true, 80.2, 95, 80, 80, true},
        {"time trial as fast as the best", GameMode::TimeTrial, true, 95.9, 95, 95, 95, false},
    };
    for (const Case& c : cases) {
        const EndingResult::Settled settled = settle(c.mode, c.cleared, c.shown, c.storedBest);
        EXPECT_EQ(settled.finalScore, c.finalScore) << c.what;
        EXPECT_EQ(settled.bestScore, c.bestScore) << c.what;
        EXPECT_EQ(settled.newBest, c.newBest) << c.what;
    }
}

// The index is the combo size itself, with names from 3 to 9. The cases on both sides, negative
// included, make sure a value outside that range gives a name and no read past a table.
TEST(EndingResultTest, NamesCombosFromThreeToNineAndNoneOtherwise) {
    const std::pair<int, const char*> cases[] = {{0, "None"},        {2, "None"},      {3, "Combo"},
                                                 {4, "Super"},       {5, "Cambrian"},  {6, "Triassic"},
                                                 {7, "Creataceous"}, {8, "Jurassic"},  {9, "Dynamite"},
                                                 {10, "None"},       {-3, "None"}};
    for (const auto& [index, name] : cases) EXPECT_STREQ(EndingResult::comboName(index), name) << index;
}

TEST(EndingResultTest, WritesTheStatisticsOfEachLayout) {
    EndingResult::Statistics stats;
    // 754 s is 12 minutes and 34 seconds, which gives 12:34.
    stats.gameSeconds = 754;
    stats.bestCombo = 6;
    stats.babiesHatched = 4;
    stats.whirlyWhacked = 2;
    stats.finalScore = 1200;
    stats.bestScore = 3400;
    // Only the endless layout has the lines for babies and whirlies; puzzle and fossil share a
    // shorter one. The space after the babies count belongs to the text and is compared too.
    EXPECT_EQ(EndingResult::gameOverText(GameMode::Endless, stats),
              "Game Time: 12:34\nBest combo: Triassic\nBabies Hatched: 4 \nWhirly Whacked: 2\nScore: 1200\nBest: 3400");
    EXPECT_EQ(EndingResult::gameOverText(GameMode::Puzzle, stats),
              "Game Time: 12:34\nBest combo: Triassic\nScore: 1200\nBest: 3400");
    EXPECT_EQ(EndingResult::gameOverText(GameMode::Fossil, stats),
              "Game Time: 12:34\nBest combo: Triassic\nScore: 1200\nBest: 3400");

    // In the time trial the score is the time, and a missing best leaves its line out.
    stats.finalScore = 95;
    // The clear text takes its game time from finalScore, so 95 gives 01:35 although gameSeconds
    // is still 754.
    stats.bestScore = 95;
    EXPECT_EQ(EndingResult::timeTrialClearText(stats),
              "Game Time: 01:35\nBest combo: Triassic\nBabies Hatched: 4 \nBest: 01:35");
    stats.bestScore = 0;
    EXPECT_EQ(EndingResult::timeTrialClearText(stats), "Game Time: 01:35\nBest combo: Triassic\nBabies Hatched: 4 ");
}

// Minutes are never carried into hours: 3600 s reads 60:00.
TEST(EndingResultTest, ClockTextCountsWholeMinutes) {
    const std::pair<int64_t, const char*> cases[] = {{0, "00:00"}, {59, "00:59"}, {61, "01:01"}, {3600, "60:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(EndingResult::minutesAndSeconds(seconds), text);
}

// A start of 0 stands for no start at all; subtracting it would give a game of more than fifty
// years. A start later than now would give -43 s. Both must come out as 0.
TEST(EndingResultTest, GameLengthIsZeroWithoutAStartOrWithTheClockSetBack) {
    struct Case {
        int64_t startedAt, now, seconds;
    } const cases[] = {
        {1767225600, 1767225657, 57},  // a game of 57 s
        {1767225600, 1767225600, 0},   // ended as it began
        {0, 1767225657, 0},            // no board started the clock
        {1767225700, 1767225657, 0},   // the clock went back during the game
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndingResult::gameSeconds(c.startedAt, c.now), c.seconds) << c.startedAt << " .. " << c.now;
    }
}

}  // namespace
