#pragma once
// Boards drawn as pictures of rows, for the board tests.
//
//   BoardFixture board(22, {
//       "r r r b b b g g g",   // row 22: unshifted, 9 cells
//        " r b . . . . . .",   // row 21: shifted (even rows are), 8 cells
//   });
//
// One letter per cell, spaces ignored, the top line first; the shift of a row follows from its parity as on
// a freshly spawned wall (even rows shifted by half an egg). A line may stop early: the rest is empty.
// Letters: g r b y v p a(gray) o k(black) = kinds 0..8; S(solid orange) T(star) I(strip) E(eye) F(flower)
// G(glass) R(rainbow) N(stone) X(fossil) D(dynamite) #(blocker, 19); '.' empty. A lower-case letter may be
// followed by '!' to make that egg shake.

#include <memory>
#include <string>
#include <vector>

#include "board/BoardCore.h"

class TestBoardRules : public BoardRules {
public:
    explicit TestBoardRules(int ceiling) : ceiling_(ceiling) {}
    int ceilingRow() const override { return ceiling_; }
    void setCeiling(int ceiling) { ceiling_ = ceiling; }

private:
    int ceiling_;
};

class BoardFixture {
public:
    // Egg width 40, row pitch 36, on the 375-wide board: left 27.5, right 347.5.
    static GridGeometry testGeometry();

    BoardFixture(int topRow, const std::vector<std::string>& picture, std::unique_ptr<BoardRules> rules = nullptr);

    BoardCore& core() { return core_; }
    const GridGeometry& geometry() const { return core_.geometry(); }

    // The egg in that cell (the first in list order), or null.
    PlainEgg* at(int column, int row) const;
    // Adds an egg at a cell (appended to the list).
    PlainEgg* add(BallColor kind, int column, int row);
    // Centre of a cell as the picture places it.
    engine::Vec2 cellCentre(int column, int row) const;
    float additionOfRow(int row) const;

    // A flying egg of `kind`, started at `from` with `direction`; frames run until it touches the wall
    // (at most `maxFrames`), then it is settled. The egg is not appended to the list. Null if it never lands.
    PlainEgg* shoot(BallColor kind, engine::Vec2 from, engine::Vec2 direction, int maxFrames = 600);

    // "c:r" of each egg, space separated, in the given order.
    static std::string cells(const std::vector<BoardEgg*>& eggs);
    // The board drawn back as a picture (rows top to bottom between the highest and lowest egg).
    std::vector<std::string> picture() const;

    static BallColor kindOfLetter(char letter);
    static char letterOfKind(BallColor kind);

private:
    BoardCore core_;
    std::vector<std::unique_ptr<PlainEgg>> eggs_;
};
