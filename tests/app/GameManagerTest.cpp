/*
 * Checks the game-wide state object: its starting values, the tables chosen by difficulty, the
 * captions built from round and level numbers, the leaderboard ids and the per-game reset. Table
 * and caption tests set mode and difficulty on the shared instance first, because the getters read
 * them from there. Tests of starting values and of the reset build their own object, so what other
 * tests left in the shared one cannot reach them.
 */
#include <set>
#include <string>

#include "app/GameTestSupport.h"
#include "state/GameManager.h"

namespace {

using gametest::GameTest;

// A manager as a new process would make it.
struct FreshGameManager : GameManager {};

class GameManagerTest : public GameTest {
protected:
    // GameTest's teardown does not touch the shared manager, which lives on into the next test, so
    // mode and difficulty are put back here to the values a new manager starts with.
    void TearDown() override {
        GameManager::getInstance()->setGameMode(GameMode::Endless);
        GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
        GameTest::TearDown();
    }
    GameManager& game() { return *GameManager::getInstance(); }
};

TEST_F(GameManagerTest, StartsAtLevelOneWithEverythingElseZero) {
    FreshGameManager fresh;
    EXPECT_EQ(fresh.getCurrentLevel(), 1);
    EXPECT_EQ(fresh.getGameMode(), GameMode::Endless);
    EXPECT_EQ(fresh.getCurrentDifficulty(), EndlessMode::Easy);
    EXPECT_EQ(fresh.getCurrentScore(), 0);
    // The fixture's clock already stands at 1,700,000,000, so 0 shows that construction does not
    // read it; resetEndingParameters does.
    EXPECT_EQ(fresh.getGameTime(), 0);
    EXPECT_EQ(fresh.getBestComboName(), 0);
    EXPECT_EQ(fresh.getBabiesHatched(), 0);
    EXPECT_EQ(fresh.getWhirleyWatched(), 0);
}

TEST_F(GameManagerTest, PerDifficultyTables) {
    struct Row {
        int difficulty;
        int colours;
        float speed;
        int stages;
    };
    // The last two rows are numbers outside the three difficulties: they get no colours and no
    // speed, but the same 12 stages as Hard.
    const Row rows[] = {{0, 3, 6.5f, 30}, {1, 4, 6.5f, 21}, {2, 6, 5.5f, 12}, {3, 0, 0.f, 12}, {-1, 0, 0.f, 12}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.difficulty);
        const auto difficulty = static_cast<EndlessMode>(row.difficulty);
        game().setCurrentDifficulty(difficulty);
        EXPECT_EQ(game().getStartBallNumber(), row.colours);
        EXPECT_FLOAT_EQ(game().getBaseSpeedByMode(difficulty), row.speed);
        EXPECT_EQ(game().getMaximumStageByDifficulty(difficulty), row.stages);
    }
}

// The argument has no effect on the result: with Hard current, asking for Easy still gives 5.5.
// The table test above cannot show this, since it passes the same difficulty that it sets.
TEST_F(GameManagerTest, WallSpeedFollowsTheCurrentDifficultyWhateverIsAsked) {
    game().setCurrentDifficulty(EndlessMode::Hard);
    EXPECT_FLOAT_EQ(game().getBaseSpeedByMode(EndlessMode::Easy), 5.5f);
    game().setCurrentDifficulty(EndlessMode::Easy);
    EXPECT_FLOAT_EQ(game().getBaseSpeedByMode(EndlessMode::Hard), 6.5f);
}

TEST_F(GameManagerTest, StageCaptionsAtTheirBoundaries) {
    struct Case {
        EndlessMode difficulty;
        int round;
        const char* caption;
    };
    // The stage wraps after the difficulty's last one while the printed round does not: Easy has
    // 30 stages, so round 31 shows stage 1's name under the number 31. Round 0 wraps backwards, on
    // Hard to the name of stage 12. The space after "Castle" is part of the expected text.
    const Case cases[] = {
        {EndlessMode::Easy, 1, "Round: 1\nEasy as pie"},
        {EndlessMode::Easy, 20, "Round: 20\nSpiderweb"},
        {EndlessMode::Easy, 21, "Round: 21\nMega Jumble"},
        {EndlessMode::Easy, 28, "Round: 28\nCastle "},
        {EndlessMode::Easy, 30, "Round: 30\nUltimateEggs"},
        {EndlessMode::Easy, 31, "Round: 31\nEasy as pie"},
        {EndlessMode::Normal, 1, "Round: 1\nPretty easy"},
        {EndlessMode::Normal, 2, "Round: 2\nZigZag"},
        {EndlessMode::Normal, 21, "Round: 21\nUltimateEggs"},
        {EndlessMode::Normal, 22, "Round: 22\nPretty easy"},
        {EndlessMode::Hard, 1, "Round: 1\nNot So Easy"},
        {EndlessMode::Hard, 12, "Round: 12\nUltimateEggs"},
        {EndlessMode::Hard, 13, "Round: 13\nNot So Easy"},
        {EndlessMode::Hard, 0, "Round: 0\nUltimateEggs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        game().setCurrentDifficulty(c.difficulty);
        EXPECT_EQ(game().getTextByLevel(c.round), c.caption);
    }
}

TEST_F(GameManagerTest, StageCaptionOfANegativeRoundStillNamesAStage) {
    game().setCurrentDifficulty(EndlessMode::Easy);
    // In C++ -1 % 30 is -1, so a bare remainder would be no valid stage index; the caption must
    // still carry a name and keep the number as given.
    EXPECT_EQ(game().getTextByLevel(-1), "Round: -1\nEggtrap!");
}

TEST_F(GameManagerTest, FossilCaptionsAtTheirBoundaries) {
    struct Case {
        int level;
        const char* caption;
    };
    // Three levels make one fossil: level 4 starts the second, 27 is the last fragment of the
    // ninth, and 43 to 45 are the fifteenth. Outside 1 to 45 the name is empty but the fragment
    // still cycles through 1 to 3, so 46 gives 1 and 0 gives 3.
    const Case cases[] = {
        {1, "First\nCambrian Fossil\nFragment#1"},
        {3, "First\nCambrian Fossil\nFragment#3"},
        {4, "First\nPermian Fossil\nFragment#1"},
        {27, "First\nCreataceous Fossil\nFragment#3"},
        {43, "Final Fossil\nFragment#1"},
        {45, "Final Fossil\nFragment#3"},
        {46, "\nFragment#1"},
        {0, "\nFragment#3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(game().getFossilTextByLevel(c.level), c.caption);
    }
}

TEST_F(GameManagerTest, LeaderboardByModeAndDifficulty) {
    std::set<std::string> ids;
    for (GameMode mode : {GameMode::Endless, GameMode::Puzzle, GameMode::TimeTrial}) {
        for (EndlessMode difficulty : {EndlessMode::Easy, EndlessMode::Normal, EndlessMode::Hard}) {
            game().setGameMode(mode);
            game().setCurrentDifficulty(difficulty);
            const std::string id = game().getCurrentLeaderBoardNameByCurrentMode();
            EXPECT_EQ(id.size(), 18u) << id;
            ids.insert(id);
        }
    }
    // A repeated id would shrink the set. Nine distinct ids of 18 characters that share their
    // first 16 can differ only in the last two.
    ASSERT_EQ(ids.size(), 9u);  // nine different boards
    const std::string prefix = ids.begin()->substr(0, 16);
    for (const std::string& id : ids) EXPECT_EQ(id.substr(0, 16), prefix);

    game().setGameMode(GameMode::Endless);
    game().setCurrentDifficulty(EndlessMode::Easy);
    const std::string endlessEasy = game().getCurrentLeaderBoardNameByCurrentMode();
    game().setGameMode(GameMode::TimeTrial);
    game().setCurrentDifficulty(EndlessMode::Hard);
    EXPECT_NE(game().getCurrentLeaderBoardNameByCurrentMode(), endlessEasy);

    // Fossil mode has ids of another form, and for Easy and Normal only. Hard there, or a
    // difficulty outside the enum in another mode, gives an empty id.
    game().setGameMode(GameMode::Fossil);
    game().setCurrentDifficulty(EndlessMode::Easy);
    EXPECT_EQ(game().getCurrentLeaderBoardNameByCurrentMode(), "Brisquet_Fossil_Strategic");
    game().setCurrentDifficulty(EndlessMode::Normal);
    EXPECT_EQ(game().getCurrentLeaderBoardNameByCurrentMode(), "Brisquet_Fossil_Panic");
    game().setCurrentDifficulty(EndlessMode::Hard);
    EXPECT_EQ(game().getCurrentLeaderBoardNameByCurrentMode(), "");
    game().setGameMode(GameMode::Puzzle);
    game().setCurrentDifficulty(static_cast<EndlessMode>(5));
    EXPECT_EQ(game().getCurrentLeaderBoardNameByCurrentMode(), "");
}

TEST_F(GameManagerTest, ResettingTheEndingParametersStartsTheGameClockNow) {
    FreshGameManager fresh;
    fresh.setBestComboName(9);
    fresh.setBabiesHatched(4);
    fresh.setWhirleyWatched(2);
    fresh.setCurrentScore(500);
    // The clock must be set before the reset, which copies the current time into the game time.
    setClock(5'000'000'000);  // past 2038: the game time is 64-bit
    fresh.resetEndingParameters();
    EXPECT_EQ(fresh.getGameTime(), 5'000'000'000);
    EXPECT_EQ(fresh.getBestComboName(), 0);
    EXPECT_EQ(fresh.getBabiesHatched(), 0);
    EXPECT_EQ(fresh.getWhirleyWatched(), 0);
    EXPECT_EQ(fresh.getCurrentScore(), 500);  // the score is not a per-game statistic here
}

}  // namespace
