/*
 * Decides the final and best scores of a finished game and writes the text blocks for the results.
 * The functions work only on their arguments, so reading and storing records is left to the
 * caller. In the time trial a score is a number of seconds and lower is better; in the other modes
 * higher wins.
 */
#include "screens/EndingResult.h"

#include <array>
#include <cstdio>
#include <utility>

namespace EndingResult {

namespace {

constexpr std::array<std::pair<int, const char*>, 7> kComboNames = {{
    {3, "Combo"},
    {4, "Super"},
    {5, "Cambrian"},
    {6, "Triassic"},
    {7, "Creataceous"},
    {8, "Jurassic"},
    {9, "Dynamite"},
}};

template <class... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[128];
    // Text beyond 127 characters is cut off.
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

}  // namespace

Settled settle(GameMode mode, bool stageCleared, double shown, int storedBest) {
    Settled result;
    if (mode == GameMode::TimeTrial) {
        result.finalScore = static_cast<int>(shown);
        // A stored 0 means no record yet, so any time beats it. A shown 75.9 is cut to 75, which
        // beats 80; an equal time is no new best.
        result.newBest = storedBest == 0 || result.finalScore < storedBest;
    } else {
        result.finalScore = static_cast<int>(shown);
        // The bonus is added before the comparison, so it can make the record.
        if (stageCleared && mode == GameMode::Puzzle) result.finalScore += kPuzzleClearBonus;
        result.newBest = result.finalScore > storedBest;
    }
    result.bestScore = result.newBest ? result.finalScore : storedBest;
    return result;
}

const char* comboName(int comboIndex) {
    for (const auto& [index, name] : kComboNames) {
        if (index == comboIndex) return name;
    }
    return "None";
}

std::string minutesAndSeconds(int64_t seconds) {
    const int64_t minutes = seconds / 60;
    // 125 seconds give 02:05. There is no hours field, so 3600 gives 60:00.
    return format("%02d:%02d", static_cast<int>(minutes), static_cast<int>(seconds - 60 * minutes));
}

std::string gameOverText(GameMode mode, const Statistics& stats) {
    std::string text = "Game Time: " + minutesAndSeconds(stats.gameSeconds);
    text += format("\nBest combo: %s", comboName(stats.bestCombo));
    if (mode == GameMode::Endless) {
        text += format("\nBabies Hatched: %d ", stats.babiesHatched);
        text += format("\nWhirly Whacked: %d", stats.whirlyWhacked);
    }
    text += format("\nScore: %d", stats.finalScore);
    text += format("\nBest: %d", stats.bestScore);
    return text;
}

int64_t gameSeconds(int64_t startedAt, int64_t now) {
    // A start that was never set, or one later than now, counts as no time.
    if (startedAt <= 0 || now < startedAt) return 0;
    return now - startedAt;
}

std::string timeTrialClearText(const Statistics& stats) {
    std::string text = "Game Time: " + minutesAndSeconds(stats.finalScore);
    text += format("\nBest combo: %s", comboName(stats.bestCombo));
    text += format("\nBabies Hatched: %d ", stats.babiesHatched);
    // A best of 0 is left out, as it would print as 00:00.
    if (stats.bestScore != 0) text += "\nBest: " + minutesAndSeconds(stats.bestScore);
    return text;
}

}  // namespace EndingResult
