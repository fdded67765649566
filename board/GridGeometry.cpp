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

namespace {
// Heights further out, and pitches outside these, get no span (the quotient stays well inside an int).
constexpr float kSpanHeight = 1e6f;
constexpr float kSpanPitch = 1e-2f;
constexpr int kSpanSteps = 8;
}  // namespace

RowSpan GridGeometry::rowSpanAt(float y) const {
    RowSpan span;
    span.row = rowOf(y);
    if (!(std::fabs(y) < kSpanHeight) || !(std::fabs(rowPitch) >= kSpanPitch) || !std::isfinite(rowPitch)) return span;
    // rowOf is monotonic in y (a division by the pitch, rounded, then a rounding of the quotient), so a span
    // whose two ends are in the row holds the row throughout. Each end starts at the row's edge worked out
    // in double and steps towards y until rowOf agrees; y itself is the end when it does not within a few.
    const auto endTowardY = [&](float edge) {
        float at = edge;
        for (int i = 0; i < kSpanSteps && at != y; ++i) {
            if (rowOf(at) == span.row) return at;
            at = std::nextafter(at, y);
        }
        return y;
    };
    const double pitch = rowPitch;
    const float a = static_cast<float>((span.row - 0.5) * pitch);
    const float b = static_cast<float>((span.row + 0.5) * pitch);
    span.low = endTowardY(std::min(std::min(a, b), y));
    span.high = endTowardY(std::max(std::max(a, b), y));
    return span;
}

float GridGeometry::additionFor(float eggAddition, int eggRow, int row) const {
    int apart = row - eggRow;
    if (apart % 2 != 0) return halfShift() - eggAddition;
    return eggAddition;
}
