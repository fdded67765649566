#pragma once
// The rules of a wall that every board shares, free of any drawing: the board list, the grid, the
// neighbour relation, the group and floating searches, re-indexing and where a flying egg settles.
// Where the boards differ, the core asks its BoardRules.

#include <functional>
#include <memory>
#include <vector>

#include "board/BoardList.h"
#include "board/BoardRules.h"
#include "board/GridGeometry.h"

class BoardCore {
public:
    explicit BoardCore(std::unique_ptr<BoardRules> rules);

    // Reaches of the searches, in row pitches: neighbours, a flying egg touching one, a blast.
    static constexpr float kNeighbourReach = 1.5f;
    static constexpr float kTouchReach = 0.95f;
    static constexpr float kBlastReach = 3.f;

    BoardList& list() { return list_; }
    const BoardList& list() const { return list_; }
    GridGeometry& geometry() { return geometry_; }
    const GridGeometry& geometry() const { return geometry_; }
    BoardRules& rules() { return *rules_; }
    const BoardRules& rules() const { return *rules_; }

    // Neighbours of an egg: the list's eggs within 1.5 row pitches of its centre, in list order, leaving
    // out every egg with its cell.
    std::vector<BoardEgg*> getNeirborBall(const BoardEgg& egg) const;
    bool checkIsExistIndex(int column, int row) const { return list_.hasCell(column, row); }
    // Shift of `row` derived from the egg's own shift.
    float getAdditionFromBall(const BoardEgg& egg, int row) const;
    // Recomputes every egg's cell from its position and its own shift.
    void snapAllBallsToGrid() const;

    // The group of `start` (depth first, neighbours in list order). With `sameKind`, only eggs whose kind
    // matches the start's. With `clearMarks`, every visited mark is cleared first.
    std::vector<BoardEgg*> getListCluster(BoardEgg& start, bool sameKind, bool clearMarks) const;
    // The eggs no longer held, component by component, in the order the walk finds them.
    std::vector<BoardEgg*> getListFloatingBalls() const;
    // The first egg whose cell holds a neighbour of its own kind, for the decorative sticks.
    BoardEgg* firstNeighbourOfKind(const BoardEgg& egg) const;
    // Every egg within 3 row pitches of the dynamite's centre (its own cell left out), then the egg itself.
    std::vector<BoardEgg*> blastReach(BoardEgg& dynamite) const;
    // The first egg of the list whose centre is within 0.95 row pitch of `point`, or null.
    BoardEgg* firstEggTouching(engine::Vec2 point) const;

    // One frame of flight: moves the flying egg by direction × speed × dt, bouncing off `left` and `right`
    // (the direction's horizontal part changes sign). Returns the egg it touched (the egg then stands at the
    // new position, still to be settled), or null.
    BoardEgg* advanceFlight(BoardEgg& shot, float dt, float left, float right) const;
    static constexpr float kFlightSpeed = 1150.f;

    // Gives the flying egg that touched `hit` its cell and position (it is not yet in the list).
    void settleShot(BoardEgg& shot, const BoardEgg& hit) const;

private:
    // What every egg's cell follows from besides its own x, shift and height, for a pass over many eggs.
    struct SnapPass {
        uint32_t left, width, rounding, lastUnshifted, lastShifted, pitch;
    };
    SnapPass snapPass(const ColumnRule& indexColumns) const;
    // One egg's cell, with the rules' index columns asked once for the pass.
    void snapToGrid(BoardEgg& egg, const ColumnRule& indexColumns, const SnapPass& pass) const;
    // getListCluster into `group`, with the caller's work space (marks not cleared).
    void collectCluster(BoardEgg& start, bool sameKind, std::vector<BoardEgg*>& group, std::vector<BoardEgg*>& stack,
                        std::vector<BoardEgg*>& around) const;
    void pushOutOfOverlaps(BoardEgg& shot) const;
    void slideAlongRow(BoardEgg& shot, const BoardEgg& hit) const;

    std::unique_ptr<BoardRules> rules_;
    GridGeometry geometry_;
    BoardList list_;
};
