#pragma once
// Any board with its wall replaced by a picture of rows, for the mode tests: letters as in BoardFixture, the
// top line at `topRow`, the wall at its spawn height (row r at y = r × p).

#include <string>
#include <vector>

#include "board/BallSprite.h"
#include "support/BoardFixture.h"

template <class Board>
class PictureBoard : public Board {
public:
    // Replaces the wall by the picture ('!' after a letter makes that egg shake). Returns the eggs in list
    // order.
    std::vector<BallSprite*> loadPicture(int topRow, const std::vector<std::string>& picture) {
        BoardCore& core = this->core();
        for (BoardEgg* egg : std::vector<BoardEgg*>(core.list().eggs())) {
            core.list().remove(egg);
            static_cast<BallSprite*>(egg)->removeFromParent();
        }
        std::vector<BallSprite*> eggs;
        int row = topRow;
        for (const std::string& line : picture) {
            int column = 0;
            for (size_t i = 0; i < line.size(); ++i) {
                const char c = line[i];
                if (c == ' ' || c == '!') continue;
                if (c != '.') {
                    BallSprite* egg =
                        this->addWallEgg(BoardFixture::kindOfLetter(c), cellCentre(column, row), additionOf(row), 30 - row);
                    if (egg != nullptr) {
                        if (i + 1 < line.size() && line[i + 1] == '!') egg->setIsShaking(true);
                        eggs.push_back(egg);
                    }
                }
                ++column;
            }
            --row;
        }
        core.snapAllBallsToGrid();
        return eggs;
    }

    float additionOf(int row) const { return row % 2 == 0 ? this->core().geometry().halfShift() : 0.f; }

    engine::Vec2 cellCentre(int column, int row) const {
        return {this->core().geometry().columnX(column, additionOf(row)), static_cast<float>(row) * this->core().geometry().rowPitch};
    }

    // The egg in the slingshot becomes `kind` and lands in that cell (as if it had flown there).
    BallSprite* landActiveAt(BallColor kind, int column, int row) {
        BallSprite* egg = this->getActiveBall();
        egg->setNewType(kind);
        egg->setPosition(cellCentre(column, row));
        egg->setAddition(additionOf(row));
        egg->setMatrixIndex({static_cast<float>(column), static_cast<float>(row)});
        this->snapActiveBall();
        return egg;
    }

    // Moves every wall egg by `dy` and re-indexes them.
    void shiftWall(float dy) {
        for (BoardEgg* egg : this->core().list().eggs()) egg->setEggPosition(egg->eggPosition() + engine::Vec2(0.f, dy));
        this->core().snapAllBallsToGrid();
    }

    float ropeTop() const { return this->scenery().rope()->getBoundingBox().getMaxY(); }
};
