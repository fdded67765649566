#include <gtest/gtest.h>

#include <cmath>

#include "board/GridGeometry.h"
#include "support/BoardFixture.h"

namespace {

TEST(GridGeometry, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(roundHalfAway(2.5f), 3);
    EXPECT_EQ(roundHalfAway(-2.5f), -3);
    EXPECT_EQ(roundHalfAway(2.49f), 2);
    EXPECT_EQ(roundHalfAway(26.80f), 27);
    // It is lround everywhere: just below and at halves, both signs, and past 2^23 where floats hold no fraction.
    for (float value : {0.49999997f, -0.49999997f, 0.5f, -0.5f, 1.5f, -1.5f, -0.f, 8388607.5f, -8388607.5f, 8388608.f,
                        16777215.f, 1e9f, -1e9f, 123456.49f, -98765.5f}) {
        EXPECT_EQ(roundHalfAway(value), static_cast<int>(std::lround(value))) << value;
    }
}

TEST(GridGeometry, MeasuresFromTheEggPicture) {
    GridGeometry g = GridGeometry::fromEggPicture({32.f, 40.f}, 375.f);
    EXPECT_FLOAT_EQ(g.eggWidth, 36.8f);
    EXPECT_FLOAT_EQ(g.rowPitch, 40.f * 1.15f * 0.9f);
    EXPECT_FLOAT_EQ(g.left, 187.5f - 4 * 36.8f);
    EXPECT_FLOAT_EQ(g.right, 187.5f + 4 * 36.8f);
}

struct ColumnCase {
    float cellsFromLeft;  // (x - addition - left) / w
    bool shifted;
    ColumnRule rule;
    int column;
};

TEST(GridGeometry, ColumnRuleRoundsAndClampsByShift) {
    const ColumnRule endless;
    const ColumnRule floorTen{ColumnRule::Rounding::Down, 10, 9};
    const ColumnRule fromEdge{ColumnRule::Rounding::DownFromEdge, 10, 9};
    const ColumnCase cases[] = {
        {3.4f, false, endless, 3},  {3.5f, false, endless, 4},  {-0.6f, false, endless, 0},
        {8.4f, false, endless, 8},  {8.6f, false, endless, 8},  {7.6f, true, endless, 7},  // never 8 when shifted
        {9.0f, true, endless, 7},   {3.9f, false, floorTen, 3}, {-0.2f, false, floorTen, 0},
        {10.7f, false, floorTen, 10}, {11.2f, true, floorTen, 9},
        // counted from the cell's left edge: a column runs from centre − w/2 to centre + w/2
        {3.4f, false, fromEdge, 3}, {3.5f, false, fromEdge, 4}, {-0.4f, false, fromEdge, 0}, {-0.6f, false, fromEdge, 0},
        {10.4f, false, fromEdge, 10}, {12.f, false, fromEdge, 10}, {9.6f, true, fromEdge, 9},
    };
    GridGeometry g = BoardFixture::testGeometry();
    for (const ColumnCase& c : cases) {
        float addition = c.shifted ? g.halfShift() : 0.f;
        float x = g.left + addition + c.cellsFromLeft * g.eggWidth;
        EXPECT_EQ(g.columnOf(x, addition, c.rule), c.column) << c.cellsFromLeft << (c.shifted ? " shifted" : "");
    }
}

TEST(GridGeometry, RowShiftFollowsParityOfTheDistance) {
    GridGeometry g = BoardFixture::testGeometry();
    const float half = g.halfShift();
    EXPECT_FLOAT_EQ(g.additionFor(0.f, 15, 16), half);
    EXPECT_FLOAT_EQ(g.additionFor(half, 16, 15), 0.f);
    EXPECT_FLOAT_EQ(g.additionFor(half, 16, 18), half);
    EXPECT_FLOAT_EQ(g.additionFor(0.f, 15, 12), half);  // odd distance downward too
    EXPECT_FLOAT_EQ(g.additionFor(0.f, 15, 15), 0.f);
}

}  // namespace

// A row span must hold only heights of its row (rows rise with the height, so both ends being in the row is
// enough) and, at ordinary heights, reach the row's own edges, or a moving wall would work its rows out anew.
TEST(GridGeometry, RowSpansHoldTheirRowToItsEdges) {
    for (float pitch : {37.26f, 1.f, 0.3f, -12.5f}) {
        GridGeometry g;
        g.rowPitch = pitch;
        for (float y : {0.f, -0.f, 18.63f, 18.629999f, 18.630001f, -18.63f, 5000.2f, 123456.7f, -987.25f, 0.1f}) {
            const RowSpan span = g.rowSpanAt(y);
            ASSERT_TRUE(span.holds(y)) << pitch << " " << y;
            EXPECT_EQ(span.row, g.rowOf(y));
            EXPECT_EQ(g.rowOf(span.low), span.row) << pitch << " " << y;
            EXPECT_EQ(g.rowOf(span.high), span.row) << pitch << " " << y;
            // Just past each end lies the next row.
            EXPECT_NE(g.rowOf(std::nextafter(span.low, -INFINITY)), span.row) << pitch << " " << y;
            EXPECT_NE(g.rowOf(std::nextafter(span.high, INFINITY)), span.row) << pitch << " " << y;
        }
    }
}

TEST(GridGeometry, RowSpansVouchForNothingWithoutAPitchOrFarAway) {
    for (float pitch : {0.f, NAN, INFINITY, 1e-6f}) {
        GridGeometry g;
        g.rowPitch = pitch;
        const RowSpan span = g.rowSpanAt(10.f);
        EXPECT_FALSE(span.holds(10.f)) << pitch;
    }
    GridGeometry g;
    g.rowPitch = 37.26f;
    for (float y : {2e7f, -3e9f, NAN, INFINITY}) {
        EXPECT_FALSE(g.rowSpanAt(y).holds(y)) << y;
        EXPECT_EQ(g.rowSpanAt(y).row, g.rowOf(y)) << y;
    }
}
