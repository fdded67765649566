/*
 * Tries shots with ShotSearch and checks where they land, what they break and how the result is
 * scored. The search works on a copy of a board's eggs handed to setWall, while a ShotField
 * supplies the side walls, the ceiling and the void rule. tryShot then returns a ShotOutcome that
 * carries its own wall. The landing cells are compared with real shots on a second board, the
 * effects with worked tables, and hand-made outcomes test the order given by scoreForPlay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/ShotSearch.h"
#include "support/BoardFixture.h"

namespace {

const engine::Vec2 kSlingshot(187.5f, 60.f);

// Members are built in the order they are declared. The field and the search are made from the
// board, so the board must stay first.
struct Searched {
    BoardFixture board;
    OpenField field;
    ShotSearch search;
    Searched(int topRow, const std::vector<std::string>& picture)
        : board(topRow, picture),
          field(board.geometry().left, board.geometry().right),
          search(board.core().rules(), board.geometry(), field) {
        search.setWall(WallEgg::copyOf(board.core().list()));
    }
};

engine::Vec2 towards(engine::Vec2 from, engine::Vec2 to) { return (to - from).normalized(); }

TEST(ShotSearch, LandsWhereTheBoardsOwnFlightLands) {
    // Straight, into a side wall and back, and a long double bounce: the search must use the board's
    // flight, bounces and settling, so every aim ends in the cell the core's own flight gives.
    const std::vector<std::string> wall{
        "r r b b g g y y r",
        " b b g g y y r r",
        "g . . . . . . . b",
    };
    for (int i = 0; i < 24; ++i) {
        const engine::Vec2 aim = ShotSearch::spreadAims(24)[static_cast<size_t>(i)];
        Searched s(21, wall);
        // False is enough here because only the landing cell is read; the tests that look at the
        // break, the points or the wall left over pass true.
        const ShotOutcome out = s.search.tryShot(kSlingshot, BallKind::Red, aim, false);
        // The real shot gets its own board from the same picture, so neither side meets an egg
        // that the other has placed.
        BoardFixture played(21, wall);
        PlainEgg* shot = played.shoot(BallKind::Red, kSlingshot, aim);
        ASSERT_NE(shot, nullptr) << "aim " << i;
        ASSERT_TRUE(out.landed) << "aim " << i;
        EXPECT_EQ(out.column, shot->column()) << "aim " << i;
        EXPECT_EQ(out.row, shot->row()) << "aim " << i;
    }
}

TEST(ShotSearch, ResolvesTheLandingLikeTheBoard) {
    // Eggs left are those of the picture plus the shot, less the broken and the fallen: in the
    // second case 11 + 1 - 3 - 2 = 7. The points there are 10 for the break and 10 for each of the
    // two falling eggs, 30 in all.
    struct Case {
        const char* name;
        std::vector<std::string> picture;  // top row 21
        BallColor kind;
        engine::Vec2 target;  // where the shot is aimed
        bool groupBroke;
        int broken, floating, points, eggsLeft;
    };
    const float x0 = BoardFixture::testGeometry().left;
    const Case cases[] = {
        {"two of its kind and the shot break; nothing hangs below",
         {"r r b b b b b b b"}, BallKind::Red, {x0, 700.f}, true, 3, 0, 10, 7},
        {"a break cuts loose the eggs hanging from it",
         {"b b b r r b b b b", " . . . g . . . .", ". . . g"}, BallKind::Red, {x0 + 180.f, 720.f}, true, 3, 2, 30, 7},
        {"one of its kind: it sticks and nothing breaks",
         {"r b b b b b b b b"}, BallKind::Red, {x0, 700.f}, false, 0, 0, 0, 10},
        {"dynamite blasts what is around it",
         {"r r r r r r r r r", " r r r r r r r r"}, BallKind::Dynamite, {187.5f, 700.f}, false, 0, 0, 100, 0},
    };
    for (const Case& c : cases) {
        Searched s(21, c.picture);
        const size_t before = s.search.wall().size();
        const ShotOutcome out = s.search.tryShot(kSlingshot, c.kind, towards(kSlingshot, c.target), true);
        ASSERT_TRUE(out.landed) << c.name;
        EXPECT_EQ(out.groupBroke, c.groupBroke) << c.name;
        // For dynamite the table's broken, points and eggsLeft are not compared. The blast is
        // checked by its flag, by 100 points plus 10 for each falling egg, and by the wall getting
        // smaller.
        if (c.kind != BallKind::Dynamite) {
            EXPECT_EQ(out.broken, c.broken) << c.name;
        }
        EXPECT_EQ(out.floating, c.floating) << c.name;
        if (c.kind == BallKind::Dynamite) {
            EXPECT_TRUE(out.blasted) << c.name;
            EXPECT_EQ(out.points, 100 + 10 * out.floating) << c.name;
            EXPECT_LT(out.eggsLeft, static_cast<int>(before)) << c.name;
        } else {
            EXPECT_EQ(out.points, c.points) << c.name;
            EXPECT_EQ(out.eggsLeft, c.eggsLeft) << c.name;
        }
        EXPECT_EQ(out.wall.size(), static_cast<size_t>(out.eggsLeft)) << c.name;
        // The searched wall itself is never changed by a try.
        EXPECT_EQ(s.search.wall().size(), before) << c.name;
    }
}

TEST(ShotSearch, TriesAreIndependentOfEachOther) {
    Searched s(21, {"r r b b b b b b b"});
    const engine::Vec2 aim = towards(kSlingshot, {BoardFixture::testGeometry().left, 700.f});
    const ShotOutcome first = s.search.tryShot(kSlingshot, BallKind::Red, aim, true);
    // Nine tries with another kind run between the two equal ones, so an egg or a mark left behind
    // in the search could show up in the second result.
    for (const engine::Vec2& other : ShotSearch::spreadAims(9)) s.search.tryShot(kSlingshot, BallKind::Blue, other, false);
    const ShotOutcome again = s.search.tryShot(kSlingshot, BallKind::Red, aim, true);
    EXPECT_TRUE(first.groupBroke);
    EXPECT_EQ(again.column, first.column);
    EXPECT_EQ(again.row, first.row);
    EXPECT_EQ(again.points, first.points);
    EXPECT_EQ(again.wall.size(), first.wall.size());
}

// A field with a ceiling of its own: an egg that reaches height y_ is put in column 2 wherever it
// came up, so a landing there shows that the search asked the field.
class CeilingAt : public ShotField {
public:
    explicit CeilingAt(float y) : y_(y) {}
    float flightLeft() const override { return BoardFixture::testGeometry().left; }
    float flightRight() const override { return BoardFixture::testGeometry().right; }
    bool landOnCeiling(BoardEgg& egg, const GridGeometry& grid) const override {
        if (egg.eggPosition().y < y_) return false;
        egg.setEggPosition({grid.columnX(2, 0.f), y_});
        // Position and index have to name the same cell: column 2 and the row that holds y_.
        egg.setMatrixIndex({2.f, static_cast<float>(grid.rowOf(y_))});
        return true;
    }
    bool isVoidShot(const BoardEgg& egg) const override { return egg.eggPosition().x > 300.f; }

private:
    float y_;
};

TEST(ShotSearch, TheBoardsFieldDecidesCeilingLandingsAndVoidShots) {
    BoardFixture board(21, {});
    CeilingAt field(21.f * 36.f);
    ShotSearch search(board.core().rules(), board.geometry(), field);
    search.setWall({});
    const ShotOutcome up = search.tryShot(kSlingshot, BallKind::Red, {0.f, 1.f}, true);
    ASSERT_TRUE(up.landed);
    EXPECT_FALSE(up.voidShot);
    EXPECT_EQ(up.column, 2);
    EXPECT_EQ(up.row, 21);
    EXPECT_EQ(up.wall.size(), 1u);

    BoardFixture wall(21, {". . . . . . . . r"});
    ShotSearch right(wall.core().rules(), wall.geometry(), field);
    right.setWall(WallEgg::copyOf(wall.core().list()));
    const ShotOutcome lost = right.tryShot(kSlingshot, BallKind::Red, towards(kSlingshot, wall.cellCentre(8, 20)), true);
    ASSERT_TRUE(lost.landed);
    EXPECT_TRUE(lost.voidShot);
    // The void shot counts as landed but is not added: the wall still has just its one red egg,
    // whereas the valid landing above took an empty wall to one egg.
    EXPECT_EQ(lost.wall.size(), 1u);

    // Without a ceiling or a wall, a shot never lands.
    OpenField open(board.geometry().left, board.geometry().right);
    ShotSearch nothing(board.core().rules(), board.geometry(), open);
    nothing.setWall({});
    EXPECT_FALSE(nothing.tryShot(kSlingshot, BallKind::Red, {0.f, 1.f}, false).landed);
}

TEST(ShotSearch, AimsSpreadLeftToRightOverTheAllowedRange) {
    const std::vector<engine::Vec2> aims = ShotSearch::spreadAims(7);
    ASSERT_EQ(aims.size(), 7u);
    EXPECT_NEAR(aims.front().y, ShotSearch::kMinAimUp, 1e-5f);
    EXPECT_LT(aims.front().x, 0.f);
    EXPECT_NEAR(aims[3].x, 0.f, 1e-5f);
    for (size_t i = 0; i < aims.size(); ++i) {
        EXPECT_NEAR(aims[i].length(), 1.f, 1e-5f);
        EXPECT_GE(aims[i].y, ShotSearch::kMinAimUp - 1e-6f);
        if (i > 0) {
            // Strictly greater, so two equal aims fail as well as two in the wrong order.
            EXPECT_GT(aims[i].x, aims[i - 1].x);
        }
    }
    // An aim below the allowed range is lifted to it, as the slingshot lifts a release.
    EXPECT_NEAR(ShotSearch::aimAt(0.05f).y, ShotSearch::kMinAimUp, 1e-6f);
    // The angles are in radians from the right-hand side, so 0.05 and pi - 0.05 are nearly flat to
    // either side, both with a sine of about 0.05.
    EXPECT_NEAR(ShotSearch::aimAt(static_cast<float>(M_PI) - 0.05f).y, ShotSearch::kMinAimUp, 1e-6f);
}

TEST(ShotSearch, ThePlayScorePrefersPointsThenAHighWall) {
    // The landed outcomes below are copies of this one with a few fields changed, so each
    // comparison turns on those fields alone.
    ShotOutcome nothing;
    nothing.landed = true;
    nothing.lowestY = 500.f;
    ShotOutcome pair = nothing;
    pair.groupSize = 2;
    ShotOutcome broke = nothing;
    broke.groupBroke = true;
    broke.groupSize = 3;
    broke.points = 10;
    ShotOutcome low = nothing;
    low.lowestY = 120.f;  // one row above a rope at 84
    ShotOutcome missed;
    const float rope = 84.f, pitch = 36.f;
    // Comparing neighbours settles the whole ranking: a break, a pair that breaks nothing, a plain
    // landing, a landing close to the rope, and last the outcome left at its defaults.
    EXPECT_GT(scoreForPlay(broke, rope, pitch), scoreForPlay(pair, rope, pitch));
    EXPECT_GT(scoreForPlay(pair, rope, pitch), scoreForPlay(nothing, rope, pitch));
    EXPECT_GT(scoreForPlay(nothing, rope, pitch), scoreForPlay(low, rope, pitch));
    EXPECT_GT(scoreForPlay(low, rope, pitch), scoreForPlay(missed, rope, pitch));
}

}  // namespace
