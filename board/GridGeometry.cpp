#include "board/GridGeometry.h"

#include <algorithm>
#include <cmath>

GridGeometry GridGeometry::fromEggPicture(engine::Size eggContentSize, float visibleWidth) {
    GridGeometry g;
    g.eggWidth = eggContentSize.width * 1.15f;
    g.rowPitch = eggContentSize.height * 1.15f * 0.9f;
    g.left = visibleWidth * 0.5f - 4.f * g.eggWidth;
    g.right = visibleWidth * 0.5f + 4.f * g.eggWidth;
    return g;
}

int GridGeometry::columnOf(float x, float addition, const ColumnRule& rule) const {
    float cells = (x - addition - left) / eggWidth;
    int column = 0;
    switch (rule.rounding) {
        case ColumnRule::Rounding::Nearest: column = roundHalfAway(cells); break;
        case ColumnRule::Rounding::Down: column = static_cast<int>(std::floor(cells)); break;
        case ColumnRule::Rounding::DownFromEdge: column = static_cast<int>(std::floor(cells + 0.5f)); break;
    }
    int last = static_cast<int>(addition) == 0 ? rule.lastUnshiftedColumn : rule.lastShiftedColumn;
    return std::clamp(column, 0, last);
}

float GridGeometry::additionFor(float eggAddition, int eggRow, int row) const {
    int apart = row - eggRow;
    if (apart % 2 != 0) return halfShift() - eggAddition;
    return eggAddition;
}
