#include <gtest/gtest.h>

#include <cmath>

#include "support/BoardFixture.h"

namespace {

const std::vector<std::string> kFullRow21 = {"r r r r r r r r r"};

std::unique_ptr<BoardRules> ceilingAt(int row) { return std::make_unique<TestBoardRules>(row); }

struct ShotCase {
    const char* name;
    std::vector<std::string> picture;  // top row 21
    engine::Vec2 from, direction;
    std::string cell;
};

TEST(LandingCell, ShotsSettleInTheCellBelowWhatTheyHit) {
    const ShotCase cases[] = {
        // Straight up at column 4: pushed out of (4,21) to its row below, then x 3.5 cells rounds up.
        {"straight up", kFullRow21, {187.5f, 100.f}, {0.f, 1.f}, "4:20"},
        {"up and left to the wall, never a negative column", kFullRow21, {30.f, 100.f}, {-0.05f, 1.f}, "0:20"},
        {"up and right to the wall, the last column of a shifted row", kFullRow21, {345.f, 100.f}, {0.05f, 1.f},
         "7:20"},
        {"into a gap of the row: it takes the gap",
         {" r r r r r r r r", "r r r r . r r r r", " r r . . . r r r"}, {187.5f, 100.f}, {0.f, 1.f}, "4:21"},
    };
    for (const ShotCase& c : cases) {
        BoardFixture board(c.picture.size() == 3 ? 22 : 21, c.picture, ceilingAt(21));
        PlainEgg* shot = board.shoot(BallKind::Blue, c.from, c.direction);
        ASSERT_NE(shot, nullptr) << c.name;
        EXPECT_EQ(BoardFixture::cells({shot}), c.cell) << c.name;
        EXPECT_FALSE(shot->getIsShooting()) << c.name;
        // The egg stands on its cell's centre.
        EXPECT_FLOAT_EQ(shot->eggPosition().x, board.cellCentre(shot->column(), shot->row()).x) << c.name;
        EXPECT_FLOAT_EQ(shot->eggPosition().y, board.cellCentre(shot->column(), shot->row()).y) << c.name;
    }
}

TEST(LandingCell, SideShotBouncesBetweenTheLimits) {
    BoardFixture board(21, kFullRow21, ceilingAt(21));
    // A release far to the side: direction (-1, 0.25), faster than a straight shot.
    auto egg = std::make_unique<PlainEgg>(BallKind::Blue, engine::Vec2(187.5f, 100.f));
    egg->setDirection({-1.f, 0.25f});
    const GridGeometry& g = board.geometry();
    int bounces = 0;
    for (int frame = 0; frame < 400; ++frame) {
        float before = egg->getDirection().x;
        BoardEgg* hit = board.core().advanceFlight(*egg, 1.f / 60.f, g.left, g.right);
        if (egg->getDirection().x != before) ++bounces;
        ASSERT_GE(egg->eggPosition().x, g.left);
        ASSERT_LE(egg->eggPosition().x, g.right);
        if (hit != nullptr) break;
    }
    EXPECT_GE(bounces, 2);
}

TEST(LandingCell, AnOccupiedCellSendsTheEggToTheCellBelow) {
    BoardFixture board(21, {"r r r r r r r r r", " . . . r . . . ."}, ceilingAt(21));
    // Standing exactly on the egg of (3,20): pushing out of a zero-length overlap leaves it in place
    // (no division by zero), the cell is taken, the one below is free.
    PlainEgg shot(BallKind::Blue, board.cellCentre(3, 20));
    board.core().settleShot(shot, *board.at(4, 21));
    EXPECT_FALSE(std::isnan(shot.eggPosition().x));
    EXPECT_EQ(BoardFixture::cells({&shot}), "4:19");
    EXPECT_FLOAT_EQ(shot.getAddition(), 0.f);
    EXPECT_FLOAT_EQ(shot.eggPosition().x, board.cellCentre(4, 19).x);
}

TEST(LandingCell, WhenTheCellBelowIsTakenTooTwoEggsShareACell) {
    BoardFixture board(21, {"r r r r r r r r r", " . . . r . . . .", ". . . r . . . . ."}, ceilingAt(21));
    PlainEgg shot(BallKind::Blue, board.cellCentre(3, 20));
    board.core().settleShot(shot, *board.at(4, 21));
    EXPECT_EQ(BoardFixture::cells({&shot}), "3:20");
    // Each leaves the other out of its neighbours.
    auto around = board.core().getNeirborBall(shot);
    for (BoardEgg* egg : around) EXPECT_FALSE(egg->sameCell(shot));
    EXPECT_EQ(around.size(), 3u);  // (3,21), (4,21) and (3,19)
}

TEST(LandingCell, AnEggWithNoNeighbourSlidesAlongItsRowTowardsTheEggItHit) {
    BoardFixture board(21, {"r r r . . . . . ."}, ceilingAt(21));
    PlainEgg shot(BallKind::Blue, {307.5f, 740.f});
    board.core().settleShot(shot, *board.at(2, 21));
    EXPECT_EQ(BoardFixture::cells({&shot}), "3:21");
    EXPECT_FLOAT_EQ(shot.eggPosition().x, board.cellCentre(3, 21).x);
}

TEST(LandingCell, AWallThatHasMovedKeepsTheShiftOfItsRows) {
    // The same eggs one row pitch lower: rows 14 and 15 now carry the shifts of rows 15 and 16.
    BoardFixture board(21, {"r r r r r r r r r"}, ceilingAt(21));
    const float drop = board.geometry().rowPitch * 6.f + 5.f;  // the wall sank by six rows and a bit
    for (BoardEgg* egg : board.core().list().eggs()) egg->setEggPosition(egg->eggPosition() - engine::Vec2(0, drop));
    board.core().snapAllBallsToGrid();
    EXPECT_EQ(board.at(4, 15)->getAddition(), 0.f);
    PlainEgg* shot = board.shoot(BallKind::Blue, {187.5f, 100.f}, {0.f, 1.f});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(BoardFixture::cells({shot}), "4:14");
    EXPECT_FLOAT_EQ(shot->getAddition(), board.geometry().halfShift());
    // Aligned on the hit egg's row, which follows the wall exactly.
    EXPECT_FLOAT_EQ(shot->eggPosition().y, board.at(4, 15)->eggPosition().y - board.geometry().rowPitch);
}

TEST(BlastReach, EveryEggWithinThreeRowPitchesThenTheDynamite) {
    BoardFixture board(21, {
        "r r r r r r r r r",
        " g g g g g g g g",
        "b b b b D b b b b",
    }, ceilingAt(21));
    BoardEgg* dynamite = board.at(4, 19);
    auto reach = board.core().blastReach(*dynamite);
    ASSERT_FALSE(reach.empty());
    EXPECT_EQ(reach.back(), dynamite);
    // 3 p = 108: two cells along the row (80) but not three (120); two rows up, two cells across (107.6).
    EXPECT_EQ(BoardFixture::cells(reach),
              "2:21 3:21 4:21 5:21 6:21 1:20 2:20 3:20 4:20 5:20 6:20 2:19 3:19 5:19 6:19 4:19");
}

}  // namespace
