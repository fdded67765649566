/*
 * Holds the current game's mode, difficulty and ending figures, and reads and writes progress in
 * the key-value store. Difficulty settings come from one table through rowFor, which also answers
 * for numbers outside it. Scores and stages are stored under keys built from the mode and
 * difficulty numbers, so renumbering either enum would detach the values players already have. The
 * text methods turn a round or fossil level into the name shown to the player.
 */
#include "state/GameManager.h"

#include <array>
#include <cstdio>

#include "bridge/ServiceConfig.h"
#include "common/Version.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"

namespace {

struct DifficultyRow {
    int startBallNumber;     // egg colours at the start
    float baseSpeed;         // wall speed, design points per second
    int maximumStage;        // stages of the puzzle mode
};

// Indexed by the difficulty; anything outside it gets kOtherDifficulty.
constexpr std::array<DifficultyRow, 3> kDifficultyTable = {{
    {3, 6.5f, 30},  // easy
    {4, 6.5f, 21},  // normal
    {6, 5.5f, 12},  // hard
}};
// The stage count must not be zero, because getTextByLevel divides by it.
constexpr DifficultyRow kOtherDifficulty = {0, 0.f, 12};

// Returns a reference to a table row or to the fallback; both have static storage, so it stays
// valid after the call.
const DifficultyRow& rowFor(EndlessMode difficulty) {
    int index = toInt(difficulty);
    if (index < 0 || index >= static_cast<int>(kDifficultyTable.size())) return kOtherDifficulty;
    return kDifficultyTable[index];
}

// Stage names 1..30; every difficulty ends on the last one.
constexpr std::array<const char*, 30> kStageNames = {
    "\nEasy as pie",    "\nZig Zag",        "\nLets Get Serious", "\nGolden Eggs",    "\nStalactites",
    "\nTilted Towers",  "\nButterfly",      "\nUnder the Rainbow", "\nStonewall",     "\nPretty easy",
    "\nZigZag",         "\nGet to the point", "\nLattice",        "\nTrapeze",        "\nScrambled Eggs",
    "\nStarry Night",   "\nTemptation",     "\nBig Money",        "\nNot So Easy",    "\nSpiderweb",
    "\nMega Jumble",    "\nBlockade",       "\nPretty Pattern",   "\nRicochet",       "\nThe Squeeze",
    "\nHoneycomb",      "\nThink Fast",     "\nCastle ",          "\nEggtrap!",       "\nUltimateEggs",
};

// Fossils 1..15, three fragments each.
constexpr std::array<const char*, 15> kFossilNames = {
    "First\nCambrian Fossil",   "First\nPermian Fossil",     "Second\nCambrian Fossil",
    "Second\nPermian Fossil",   "First\nDevonian Fossil",    "Third\nPermian Fossil",
    "First\nTriassic Fossil",   "First\nJurassic Fossil",    "First\nCreataceous Fossil",
    "Second\nJurassic Fossil",  "Second\nCretaceous Fossil", "Third\nCretaceous Fossil",
    "Third\nJurassic Fossil",   "Fourth\nCretaceous Fossil", "Final Fossil",
};
constexpr int kFragmentsPerFossil = 3;

// snprintf cuts a longer result to 63 characters and still ends it, so formats used here must stay
// short and take exactly one int.
std::string format(const char* fmt, int a) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, a);
    return buffer;
}

std::string format(const char* fmt, int a, int b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, a, b);
    return buffer;
}

engine::KeyValueStore& store() { return *engine::KeyValueStore::getInstance(); }

}  // namespace

GameManager* GameManager::getInstance() {
    static GameManager* instance = new GameManager();
    return instance;
}

// The flush follows the write at once, so the level does not wait for a later one.
void GameManager::setCurrentLevel(int level) {
    currentLevel_ = level;
    store().setIntegerForKey("current_level", level);
    store().flush();
}

int GameManager::getStartBallNumber() const { return rowFor(currentDifficulty_).startBallNumber; }

float GameManager::getBaseSpeedByMode(EndlessMode) const { return rowFor(currentDifficulty_).baseSpeed; }

int GameManager::getMaximumStageByDifficulty(EndlessMode difficulty) const {
    return rowFor(difficulty).maximumStage;
}

std::string GameManager::bestScoreKey(GameMode mode, EndlessMode difficulty) {
    if (mode == GameMode::Endless) {
        // One value with the store facade's per-difficulty best score: the same title-prefixed key.
        return std::string(pellomar::kGameName) + format("best_score_%d", toInt(difficulty));
    }
    // A mode numbered 2 with difficulty 1 gives "best_score_2_1", without the title prefix the
    // endless key carries.
    return format("best_score_%d_%d", toInt(mode), toInt(difficulty));
}

int GameManager::getBestScoreForMode(GameMode mode, EndlessMode difficulty) const {
    return store().getIntegerForKey(bestScoreKey(mode, difficulty), 0);
}

void GameManager::setBestScoreForMode(GameMode mode, EndlessMode difficulty, int score) {
    store().setIntegerForKey(bestScoreKey(mode, difficulty), score);
    store().flush();
}

int GameManager::GetCurrentFossilStage(EndlessMode difficulty) const {
    // A difficulty never played has no stored value and reads as stage 1, the first fragment.
    return store().getIntegerForKey(format("fossil_stage_%d", toInt(difficulty)), 1);
}

void GameManager::setCurrentFossilStage(int stage, EndlessMode difficulty) {
    store().setIntegerForKey(format("fossil_stage_%d", toInt(difficulty)), stage);
    store().flush();
}

int GameManager::GetGameEndTimes() const { return store().getIntegerForKey("game_end_timed", 0); }

// Adds one to the stored count, starting from 0 when there is none; unlike the scores, it is not
// flushed here.
void GameManager::IncreaseGameEndTimes() { store().setIntegerForKey("game_end_timed", GetGameEndTimes() + 1); }

bool GameManager::ShouldShowRatePopup() const { return store().getBoolForKey("show_rate_popup", true); }

void GameManager::SetShouldShowRatePopup(bool show) { store().setBoolForKey("show_rate_popup", show); }

std::string GameManager::getCurrentLeaderBoardNameByCurrentMode() const {
    int mode = toInt(gameMode_);
    int difficulty = toInt(currentDifficulty_);
    // Checked before both lookups, since either would use it as an index. An empty name tells the
    // caller that this mode and difficulty have no board.
    if (difficulty < 0) return "";
    if (gameMode_ == GameMode::Fossil) {
        if (difficulty >= static_cast<int>(ServiceConfig::kFossilLeaderboardIds.size())) return "";
        return ServiceConfig::kFossilLeaderboardIds[difficulty];
    }
    if (mode < 0 || mode >= static_cast<int>(ServiceConfig::kLeaderboardIds.size())) return "";
    const auto& row = ServiceConfig::kLeaderboardIds[mode];
    if (difficulty >= static_cast<int>(row.size())) return "";
    return row[difficulty];
}

std::string GameManager::getTextByLevel(int round) const {
    const int stages = getMaximumStageByDifficulty(currentDifficulty_);
    // Rounds past the last stage start over: with 12 stages, round 13 gives 1. The remainder keeps
    // the sign of the round, so round -1 gives -1 and becomes 11 below.
    int r = round % stages;
    if (r <= 0) r += stages;  // round 0 (and a negative round) still names a stage of this difficulty
    // Shorter difficulties use the tail of the list. On hard, with 12 stages, round 1 gives 30 -
    // 12 + 1 = 19, "Not So Easy", and round 12 gives 30, "UltimateEggs".
    const int name = static_cast<int>(kStageNames.size()) - stages + r;
    // The number shown is the round as passed in, not the wrapped one; the line break comes from
    // the stage name itself.
    return format("Round: %d", round) + kStageNames[name - 1];
}

std::string GameManager::getFossilTextByLevel(int level) const {
    // Rounds up, so levels 1 to 3 belong to fossil 1 and level 4 to fossil 2: (4 + 2) / 3 = 2. The
    // remainder gives fragment 1 for level 4, while level 3 leaves 0 and becomes fragment 3.
    const int fossil = (level + kFragmentsPerFossil - 1) / kFragmentsPerFossil;
    int fragment = level % kFragmentsPerFossil;
    if (fragment == 0) fragment = kFragmentsPerFossil;
    std::string name;
    // Level 0 would give fossil 0 and index -1, hence the test on the level itself. Level 46 gives
    // fossil 16, beyond the 15 names, so the text has only its fragment line.
    if (level >= 1 && fossil <= static_cast<int>(kFossilNames.size())) name = kFossilNames[fossil - 1];
    return name + format("\nFragment#%d", fragment);
}

void GameManager::resetEndingParameters() {
    // Holds the clock's reading at the reset, not a duration; the counters below start again from
    // zero with it.
    gameTime_ = static_cast<int64_t>(engine::Clock::now());
    bestCombo_ = 0;
    babiesHatched_ = 0;
    whirleyWatched_ = 0;
}
