#pragma once
// The places where the four boards' rules differ, as one small policy object the board core asks.
// The endless board's answers are the defaults; each other board overrides the few that differ.

#include <vector>

#include "board/BallKinds.h"
#include "board/GridGeometry.h"

class BoardEgg;

class BoardRules {
public:
    virtual ~BoardRules() = default;

    // --- Searches ---------------------------------------------------------------------------------------
    // The ceiling row: eggs in rows above it are never found by a search, and a component with an egg in
    // this row or above is held.
    virtual int ceilingRow() const = 0;
    // Whether a search by kind starting from an egg of this kind can find a group at all.
    virtual bool formsGroup(BallColor kind) const { (void)kind; return true; }
    // Whether an egg of kind `other` belongs to a group of kind `start`.
    virtual bool kindsMatch(BallColor start, BallColor other) const { return start == other; }
    // Whether a connected component found by the floating search is held (does not fall).
    virtual bool holdsComponent(const std::vector<BoardEgg*>& component) const;

    // --- Grid -------------------------------------------------------------------------------------------
    // Column rule of an egg landing against the wall, and of re-indexing.
    virtual ColumnRule landingColumns() const { return {}; }
    virtual ColumnRule indexColumns() const { return {}; }

    // --- Combos -----------------------------------------------------------------------------------------
    // Seconds a combo survives without a break.
    virtual float comboWindow() const { return 2.25f; }
    // Whether the ninth combo turns the next egg into dynamite.
    virtual bool comboArmsDynamite() const { return true; }
};

// The endless board (and the time trial, which holds more): the ceiling is round(21 × max(1, device scale)).
class EndlessBoardRules : public BoardRules {
public:
    explicit EndlessBoardRules(float deviceScale);
    int ceilingRow() const override { return ceilingRow_; }

private:
    int ceilingRow_;
};
