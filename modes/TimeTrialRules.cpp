/*
 * Holds the time trial's pure calculations: the table entry for a difficulty, wall and frame
 * geometry, the count of occupied rows, and the test for whether a group of eggs stays up. Nothing
 * here changes the eggs.
 */
#include "modes/TimeTrialRules.h"

#include <algorithm>
#include <cmath>

#include "board/BoardEgg.h"

namespace TimeTrialRules {

namespace {
const Difficulty kDifficulties[] = {
    {5, 90, 59},  // easy
    {7, 45, 29},  // normal
    {9, 30, 14},  // hard
};
}  // namespace

const Difficulty& forDifficulty(EndlessMode difficulty) {
    switch (difficulty) {
        case EndlessMode::Normal: return kDifficulties[1];
        case EndlessMode::Hard: return kDifficulties[2];
        default: return kDifficulties[0];
    }
}

int firstRow(float deviceScale) { return static_cast<int>(9.f * deviceScale); }

int frameColumn(float x, float addition, float left, float eggWidth) {
    if (eggWidth <= 0.f) return 0;
    // With x 100, addition 0, left 10 and eggs 40 wide, 90 / 40 = 2.25 gives column 2.
    return std::max(0, static_cast<int>(std::floor((x - addition - left) / eggWidth)));
}

int distinctRows(const std::vector<BoardEgg*>& eggs) {
    std::vector<int> rows;
    rows.reserve(eggs.size());
    for (const BoardEgg* egg : eggs) rows.push_back(egg->row());
    // unique drops only neighbouring repeats, so the rows are sorted first: 5, 3, 5 becomes 3, 5,
    // 5 and counts 2.
    std::sort(rows.begin(), rows.end());
    return static_cast<int>(std::unique(rows.begin(), rows.end()) - rows.begin());
}

}  // namespace TimeTrialRules

bool TimeTrialBoardRules::holdsComponent(const std::vector<BoardEgg*>& component) const {
    if (EndlessBoardRules::holdsComponent(component)) return true;
    // One egg on top is enough to hold the whole group.
    return std::any_of(component.begin(), component.end(), [](const BoardEgg* egg) { return egg->getOnTop(); });
}
