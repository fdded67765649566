/*
 * Answers a searched shot's questions about the stage's ceiling and side edges, using the board's
 * current measures and writing the settled cell into the egg.
 */
#include "modes/PuzzleShotField.h"

#include "board/BoardEgg.h"
#include "modes/PuzzleRules.h"

// Leaves the egg untouched until half a cell above its centre passes the top edge. The egg then
// hangs by its drawn height, so its upper edge meets the ceiling.
bool PuzzleShotField::landOnCeiling(BoardEgg& egg, const GridGeometry& grid) const {
    const float top = board_.getTopEdge();
    if (!(top < egg.eggPosition().y + 0.5f * board_.getCellSize().height)) return false;
    const float addition = board_.getCeilingAddition();
    const float y = top - 0.5f * eggBox_.height;
    const int column = grid.columnOf(egg.eggPosition().x, addition, PuzzleRules::indexColumns());
    egg.setIsShooting(false);
    egg.setAddition(addition);
    egg.setEggPosition({grid.columnX(column, addition), y});
    egg.setMatrixIndex({static_cast<float>(column), static_cast<float>(grid.rowOf(y))});
    return true;
}

bool PuzzleShotField::isVoidShot(const BoardEgg& egg) const {
    const float margin = 0.5f * board_.getWallWidth();
    const float x = egg.eggPosition().x;
    return x + 0.5f * eggBox_.width < margin || x - 0.5f * eggBox_.width > width_ - margin;
}
