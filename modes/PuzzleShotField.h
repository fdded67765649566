#pragma once
// The stage board's part of a searched shot's flight: its own side walls, the top edge as a ceiling (the
// egg settles under it as the board settles it), and shots beyond the screen's edges landing nowhere.

#include "board/ShotSearch.h"
#include "modes/PuzzleGameLayer.h"

class PuzzleShotField : public ShotField {
public:
    // `eggBox` is the loaded egg's drawn size.
    PuzzleShotField(const PuzzleGameLayer& board, engine::Size eggBox)
        : board_(board), eggBox_(eggBox), width_(board.visibleSize().width) {}
    float flightLeft() const override { return board_.shotLeft(); }
    float flightRight() const override { return board_.shotRight(); }
    bool landOnCeiling(BoardEgg& egg, const GridGeometry& grid) const override;
    bool isVoidShot(const BoardEgg& egg) const override;
    bool hatchesShakingEggs() const override { return false; }

private:
    const PuzzleGameLayer& board_;
    engine::Size eggBox_;
    float width_;
};
