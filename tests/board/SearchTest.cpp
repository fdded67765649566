/*
 * Runs the board core's group search and floating-egg search on boards drawn as text. Each test
 * builds a BoardFixture from picture rows, with a rules object that supplies the ceiling, the
 * kinds that may form a group and what holds a component up. The eggs found are written as
 * "column:row" words, so one string comparison checks their order as well as which they are.
 */
#include <gtest/gtest.h>

#include "support/BoardFixture.h"

namespace {

// With the ceiling at 25, above the top row 21 of a group picture, no egg is cut off; the tests
// about the ceiling pass 21.
std::unique_ptr<BoardRules> ceilingAt(int row) { return std::make_unique<TestBoardRules>(row); }

struct GroupCase {
    const char* name;
    // The strings go down one row at a time, so the second is row 20. A row drawn with a leading
    // space has 8 cells, shifted by half a cell: 0:20 touches 0:21 and 1:21.
    std::vector<std::string> picture;  // top row 21
    int column, row;                   // start egg
    std::string group;                 // cells in search order
};

TEST(GroupSearch, FindsTouchingEggsOfTheStartKindDepthFirst) {
    const GroupCase cases[] = {
        {"one neighbour of its kind: a group of 2",
         {"r r b b . . . . ."}, 0, 21, "0:21 1:21"},
        {"grows through touching eggs of its kind, across rows",
         {"r b . . . . . . .",
          " r . . . . . . .",
          "g r . . . . . . .",
          " . r r . . . . ."}, 0, 21, "0:21 0:20 1:19 1:18 2:18"},
        // Neighbours are pushed in list order, the last pushed is taken first: (1,18) before (0,18).
        {"depth first, the last neighbour first",
         {". . . . . . . . .",
          " . . . . . . . .",
          ". r . . . . . . .",
          " r r . . . . . ."}, 1, 19, "1:19 1:18 0:18"},
        {"a blocker is neither collected nor passed through",
         {"r # r . . . . . ."}, 0, 21, "0:21"},
        {"other kinds stop the group",
         {"r b r r . . . . ."}, 2, 21, "2:21 3:21"},
    };
    for (const GroupCase& c : cases) {
        BoardFixture board(21, c.picture, ceilingAt(25));
        BoardEgg* start = board.at(c.column, c.row);
        ASSERT_NE(start, nullptr) << c.name;
        // The first flag keeps the search to the start egg's kind, the second clears the visited
        // marks left by an earlier search.
        EXPECT_EQ(BoardFixture::cells(board.core().getListCluster(*start, true, true)), c.group) << c.name;
    }
}

TEST(GroupSearch, RowsAboveTheCeilingAreNeverCollected) {
    BoardFixture board(22, {
        " r r . . . . . .",  // row 22, above the ceiling 21
        "r r . . . . . . .",
    }, ceilingAt(21));
    EXPECT_EQ(BoardFixture::cells(board.core().getListCluster(*board.at(0, 21), true, true)), "0:21 1:21");
    // A start egg above the ceiling finds nothing, not even itself.
    EXPECT_TRUE(board.core().getListCluster(*board.at(0, 22), true, true).empty());
}

TEST(GroupSearch, WithoutClearingMarksAVisitedEggIsNotFoundAgain) {
    BoardFixture board(21, {"r r r . . . . . ."}, ceilingAt(25));
    // This search leaves all three eggs marked. The next one keeps the marks, so it returns its
    // start egg and skips both neighbours.
    board.core().getListCluster(*board.at(0, 21), true, true);
    EXPECT_EQ(BoardFixture::cells(board.core().getListCluster(*board.at(1, 21), true, false)), "1:21");
}

class StonesFormNoGroup : public TestBoardRules {
public:
    StonesFormNoGroup() : TestBoardRules(25) {}
    // Goes by the order of the kinds: Stone and whatever comes after it form no group, so the
    // place of a new kind in that order matters here.
    bool formsGroup(BallColor kind) const override { return kind < BallKind::Stone; }
};

TEST(GroupSearch, BoardRulesDecideWhichKindsFormGroups) {
    BoardFixture board(21, {"N N N r r r . . ."}, std::make_unique<StonesFormNoGroup>());
    EXPECT_TRUE(board.core().getListCluster(*board.at(1, 21), true, true).empty());
    EXPECT_EQ(board.core().getListCluster(*board.at(4, 21), true, true).size(), 3u);
    // Without the kind, stones are part of a component like any egg.
    EXPECT_EQ(board.core().getListCluster(*board.at(1, 21), false, true).size(), 6u);
}

struct FloatingCase {
    const char* name;
    std::vector<std::string> picture;  // top row 22
    std::string floating;
};

// A component is joined by touch, whatever the kinds of its eggs. In the last case 0:20 starts a
// single component of five, and the search goes down through 1:19 and 0:19 before it takes 1:20.
TEST(FloatingSearch, ComponentsNotReachingTheCeilingFallInListOrder) {
    const FloatingCase cases[] = {
        {"held by the ceiling row 21",
         {" . . . . . . . .",
          "r r . . . . . . .",
          " b . . . . . . .",
          "b . . . . . . . ."}, ""},
        {"components in list order, each in search order",
         {" . . . . . . . .",
          "g g . . . . . . .",
          " . . . . . . . .",
          ". . r r . . . . .",
          " . . . . . . b .",
          ". . . r . . . . ."}, "2:19 3:19 6:18 3:17"},
        {"a component's own order is the depth-first one",
         {" . . . . . . . .",
          ". . . . . . . . .",
          " . . . . . . . .",
          ". r . . . . . . .",
          " r r . . . . . ."}, "1:19 1:18 0:18"},
        {"eggs hanging only from a blocker fall",
         {" . . . . . . . .",
          "# . . . . . . . .",
          " b . . . . . . .",
          "b . . . . . . . ."}, "0:20 0:19"},
        {"an egg above the ceiling holds nothing and never falls",
         {" r . . . . . . .",
          ". . . . . . . . .",
          " r . . . . . . ."}, "0:20"},
        {"with no egg in the ceiling row everything falls",
         {" . . . . . . . .",
          ". . . . . . . . .",
          " r r r . . . . .",
          "b b . . . . . . ."}, "0:20 1:19 0:19 1:20 2:20"},
    };
    for (const FloatingCase& c : cases) {
        BoardFixture board(22, c.picture, ceilingAt(21));
        EXPECT_EQ(BoardFixture::cells(board.core().getListFloatingBalls()), c.floating) << c.name;
    }
}

class HeldByTheFrame : public TestBoardRules {
public:
    HeldByTheFrame() : TestBoardRules(21) {}
    bool holdsComponent(const std::vector<BoardEgg*>& component) const override {
        // One marked egg holds its whole component. With none marked the base rule decides, so
        // this override can only add holds.
        for (const BoardEgg* egg : component) {
            if (egg->getOnTop()) return true;
        }
        return TestBoardRules::holdsComponent(component);
    }
};

TEST(FloatingSearch, BoardRulesMayHoldMoreComponents) {
    BoardFixture board(19, {
        ". r r . . . . . b",
        " . r . . . . . .",
    }, std::make_unique<HeldByTheFrame>());
    // Row 19 is two rows below the ceiling, so the base rule alone would let everything fall. The
    // mark on 1:19 keeps the three touching reds up, and the lone egg at 8:19 falls.
    board.at(1, 19)->setOnTop(true);
    EXPECT_EQ(BoardFixture::cells(board.core().getListFloatingBalls()), "8:19");
}

}  // namespace
