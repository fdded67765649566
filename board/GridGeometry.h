#pragma once
// The hexagonal grid of a wall: measures, position → cell and back, and the shift of rows.
//
// Rows count upward from the bottom of the board, row r = round(y / p). A row is unshifted (addition 0) or
// shifted right by half an egg width; neighbouring rows always differ in shift and every egg keeps its own.

#include <cmath>

#include "engine/Math.h"

// How a board turns a horizontal offset into a column, and the highest column of each kind of row.
struct ColumnRule {
    // Nearest: from the column's centre, halves away from zero. Down: from the centre, rounded down.
    // DownFromEdge: from the cell's left edge (half a width left of its centre), rounded down.
    enum class Rounding { Nearest, Down, DownFromEdge };
    Rounding rounding = Rounding::Nearest;
    int lastUnshiftedColumn = 8;  // addition truncated to 0
    int lastShiftedColumn = 7;
};

// Rounds halves away from zero, as every row and column rule of the board does: std::lround. Below 2^23
// the fraction left by truncation is exact, so it is done here without the library call (every egg's cell
// is rounded every frame); beyond, and for NaN, lround itself.
inline int roundHalfAway(float value) {
    if (std::fabs(value) < 8388608.f) {
        int whole = static_cast<int>(value);
        const float fraction = value - static_cast<float>(whole);
        if (fraction >= 0.5f) {
            ++whole;
        } else if (fraction <= -0.5f) {
            --whole;
        }
        return whole;
    }
    return static_cast<int>(std::lround(value));
}

// Heights low .. high (both included) that all lie in `row`; empty (low > high) when none is vouched for.
struct RowSpan {
    int row = 0;
    float low = 1.f, high = 0.f;
    bool holds(float y) const { return y >= low && y <= high; }
};

struct GridGeometry {
    float eggWidth = 0.f;  // w
    float rowPitch = 0.f;  // p
    float left = 999.f;    // centre x of column 0 on an unshifted row
    float right = 0.f;     // centre x of the last column on an unshifted row
    ColumnRule columns;

    // The endless board's measures from the egg picture's content size (drawn at egg scale 1.15) and the
    // visible width: left and right are W/2 ∓ 4w.
    static GridGeometry fromEggPicture(engine::Size eggContentSize, float visibleWidth);

    int rowOf(float y) const { return roundHalfAway(y / rowPitch); }
    // The row of `y` and the heights around it in the same row, as far as rowOf gives it: a wall that
    // moves a little every frame keeps its rows for many frames.
    RowSpan rowSpanAt(float y) const;
    int columnOf(float x, float addition) const { return columnOf(x, addition, columns); }
    int columnOf(float x, float addition, const ColumnRule& rule) const;
    // Centre x of a column on a row with that addition.
    float columnX(int column, float addition) const { return addition + static_cast<float>(column) * eggWidth + left; }
    // Shift of `row`, derived from an egg of row `eggRow` with shift `eggAddition`.
    float additionFor(float eggAddition, int eggRow, int row) const;
    float halfShift() const { return eggWidth * 0.5f; }
};
