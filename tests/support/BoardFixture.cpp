/*
 * Builds a board from text rows, flies shots at it and turns it back into text. The constructor
 * feeds each letter through add, which derives the egg's position and shift from its cell. Eggs
 * are owned by eggs_ while the core's list holds plain pointers to them, so growing the vector
 * leaves those pointers valid. shoot runs the core's own flight and settling code, and picture
 * reads the list back through at.
 */
#include "support/BoardFixture.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace {
// A kind is its letter's position here, from g at 0 to # at 19. Inserting a letter anywhere but
// the end renumbers the kinds after it.
const std::string kLetters = "grbyvpaokSTIEFGRNXD#";
}  // namespace

GridGeometry BoardFixture::testGeometry() {
    GridGeometry g;
    g.eggWidth = 40.f;
    g.rowPitch = 36.f;
    g.left = 375.f * 0.5f - 4.f * g.eggWidth;
    g.right = 375.f * 0.5f + 4.f * g.eggWidth;
    return g;
}

BallColor BoardFixture::kindOfLetter(char letter) {
    size_t at = kLetters.find(letter);
    if (at == std::string::npos) throw std::invalid_argument(std::string("unknown egg letter ") + letter);
    return static_cast<BallColor>(at);
}

char BoardFixture::letterOfKind(BallColor kind) {
    if (kind < 0 || kind >= static_cast<BallColor>(kLetters.size())) return '?';
    return kLetters[static_cast<size_t>(kind)];
}

BoardFixture::BoardFixture(int topRow, const std::vector<std::string>& picture, std::unique_ptr<BoardRules> rules)
    : core_(rules ? std::move(rules) : std::make_unique<TestBoardRules>(21)) {
    // Must come before any egg is added, because cellCentre reads the geometry.
    core_.geometry() = testGeometry();
    int row = topRow;
    for (const std::string& line : picture) {
        int column = 0;
        const int cellsInRow = row % 2 == 0 ? 8 : 9;
        for (size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (c == ' ') continue;
            // The mark takes no cell, as the letter before it has already looked ahead. In "r! .
            // b" the r shakes in column 0 and b lands in column 2.
            if (c == '!') continue;
            if (column >= cellsInRow) throw std::invalid_argument("too many cells in row " + std::to_string(row));
            if (c != '.') {
                PlainEgg* egg = add(kindOfLetter(c), column, row);
                if (i + 1 < line.size() && line[i + 1] == '!') egg->setIsShaking(true);
            }
            ++column;
        }
        --row;
    }
}

float BoardFixture::additionOfRow(int row) const { return row % 2 == 0 ? geometry().halfShift() : 0.f; }

engine::Vec2 BoardFixture::cellCentre(int column, int row) const {
    return {geometry().columnX(column, additionOfRow(row)), static_cast<float>(row) * geometry().rowPitch};
}

PlainEgg* BoardFixture::add(BallColor kind, int column, int row) {
    auto egg = std::make_unique<PlainEgg>(kind, cellCentre(column, row));
    egg->setAddition(additionOfRow(row));
    egg->setMatrixIndex({static_cast<float>(column), static_cast<float>(row)});
    core_.list().append(egg.get());
    eggs_.push_back(std::move(egg));
    return eggs_.back().get();
}

PlainEgg* BoardFixture::at(int column, int row) const {
    for (BoardEgg* egg : core_.list().eggs()) {
        // The cast relies on the list holding nothing but PlainEgg objects, which is what add and
        // shoot create.
        if (egg->column() == column && egg->row() == row) return static_cast<PlainEgg*>(egg);
    }
    return nullptr;
}

PlainEgg* BoardFixture::shoot(BallColor kind, engine::Vec2 from, engine::Vec2 direction, int maxFrames) {
    auto egg = std::make_unique<PlainEgg>(kind, from);
    egg->setDirection(direction);
    egg->setIsShooting(true);
    PlainEgg* shot = egg.get();
    // Stored before the flight so that the returned pointer outlives this call. The egg stays here
    // even when the shot never lands.
    eggs_.push_back(std::move(egg));
    for (int frame = 0; frame < maxFrames; ++frame) {
        BoardEgg* hit = core_.advanceFlight(*shot, 1.f / 60.f, geometry().left, geometry().right);
        if (hit != nullptr) {
            core_.settleShot(*shot, *hit);
            return shot;
        }
    }
    return nullptr;
}

std::string BoardFixture::cells(const std::vector<BoardEgg*>& eggs) {
    std::string out;
    for (const BoardEgg* egg : eggs) {
        if (!out.empty()) out += ' ';
        out += std::to_string(egg->column()) + ":" + std::to_string(egg->row());
    }
    return out;
}

std::vector<std::string> BoardFixture::picture() const {
    int top = INT_MIN, bottom = INT_MAX;
    for (const BoardEgg* egg : core_.list().eggs()) {
        top = std::max(top, egg->row());
        bottom = std::min(bottom, egg->row());
    }
    std::vector<std::string> rows;
    // An empty board leaves top at INT_MIN and yields no rows. Unfilled cells come out as dots and
    // shaking marks are dropped, so the text can differ from the picture that built the board.
    for (int row = top; row >= bottom && top != INT_MIN; --row) {
        const int cellsInRow = row % 2 == 0 ? 8 : 9;
        std::string line = row % 2 == 0 ? " " : "";
        for (int column = 0; column < cellsInRow; ++column) {
            if (column > 0) line += ' ';
            PlainEgg* egg = at(column, row);
            line += egg != nullptr ? letterOfKind(egg->getBallColor()) : '.';
        }
        rows.push_back(line);
    }
    return rows;
}
