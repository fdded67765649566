/*
 * Answers the wall's grid questions over one list of eggs: which cell an egg is in, which eggs
 * hang together and where a shot comes to rest. snapAllBallsToGrid refreshes the cells from the
 * eggs' positions, while a shot goes through advanceFlight until it touches an egg and then
 * through settleShot. The group and floating searches share the eggs' process marks, so marks left
 * by one can limit the next. The methods are const, yet several write to the eggs.
 */
#include "board/BoardCore.h"

#include <bit>
#include <utility>

BoardCore::BoardCore(std::unique_ptr<BoardRules> rules) : rules_(std::move(rules)) {}

std::vector<BoardEgg*> BoardCore::getNeirborBall(const BoardEgg& egg) const {
    return list_.neighboursOf(egg, kNeighbourReach * geometry_.rowPitch);
}

float BoardCore::getAdditionFromBall(const BoardEgg& egg, int row) const {
    return geometry_.additionFor(egg.getAddition(), egg.row(), row);
}

namespace {
uint32_t bitsOf(float value) { return std::bit_cast<uint32_t>(value); }
uint32_t bitsOf(int value) { return static_cast<uint32_t>(value); }
}  // namespace

BoardCore::SnapPass BoardCore::snapPass(const ColumnRule& rule) const {
    return {bitsOf(geometry_.left),
            bitsOf(geometry_.eggWidth),
            bitsOf(static_cast<int>(rule.rounding)),
            bitsOf(rule.lastUnshiftedColumn),
            bitsOf(rule.lastShiftedColumn),
            bitsOf(geometry_.rowPitch)};
}

inline void BoardCore::snapToGrid(BoardEgg& egg, const ColumnRule& rule, const SnapPass& pass) const {
    const engine::Vec2 p = egg.eggPosition();
    const float addition = egg.getAddition();
    BoardEgg::GridMemo& memo = egg.gridMemo();
    const uint32_t x = bitsOf(p.x), shift = bitsOf(addition);
    // XOR leaves bits set where an input changed and OR gathers them, so one test covers all seven
    // inputs of the column. The pitch is left out because it belongs to the row's memo below.
    const uint32_t differs = (x ^ memo.x) | (shift ^ memo.addition) | (pass.left ^ memo.left) |
                             (pass.width ^ memo.width) | (pass.rounding ^ memo.rounding) |
                             (pass.lastUnshifted ^ memo.lastUnshifted) | (pass.lastShifted ^ memo.lastShifted);
    if (differs != 0) {
        memo.x = x;
        memo.addition = shift;
        memo.left = pass.left;
        memo.width = pass.width;
        memo.rounding = pass.rounding;
        memo.lastUnshifted = pass.lastUnshifted;
        memo.lastShifted = pass.lastShifted;
        memo.column = geometry_.columnOf(p.x, addition, rule);
    }
    // The row is remembered with the span of heights it covers, so a small move of the wall
    // usually needs no new row. A changed pitch makes the span stale even when y still lies inside
    // it.
    if (!(memo.pitch == pass.pitch && memo.rows.holds(p.y))) {
        memo.pitch = pass.pitch;
        memo.rows = geometry_.rowSpanAt(p.y);
    }
    const int column = memo.column;
    const int row = memo.rows.row;
    if (column != egg.column() || row != egg.row()) {
        egg.setMatrixIndex({static_cast<float>(column), static_cast<float>(row)});
    }
}

void BoardCore::snapAllBallsToGrid() const {
    const ColumnRule rule = rules_->indexColumns();
    const SnapPass pass = snapPass(rule);
    for (BoardEgg* egg : list_.eggs()) snapToGrid(*egg, rule, pass);
}

std::vector<BoardEgg*> BoardCore::getListCluster(BoardEgg& start, bool sameKind, bool clearMarks) const {
    std::vector<BoardEgg*> group, stack, around;
    if (clearMarks) list_.resetProcess();
    collectCluster(start, sameKind, group, stack, around);
    return group;
}

void BoardCore::collectCluster(BoardEgg& start, bool sameKind, std::vector<BoardEgg*>& group,
                               std::vector<BoardEgg*>& stack, std::vector<BoardEgg*>& around) const {
    group.clear();
    if (sameKind && !rules_->formsGroup(start.getBallColor())) return;
    const int ceiling = rules_->ceilingRow();
    const BallColor kind = start.getBallColor();
    stack.assign(1, &start);
    // Eggs are marked when pushed, not when popped, so one with several neighbours in the group
    // enters the stack once. Eggs refused above the push, by Blocker, row or kind, stay marked and
    // pass nothing on to their neighbours.
    start.setIsProcess(true);
    while (!stack.empty()) {
        BoardEgg* egg = stack.back();
        stack.pop_back();
        if (egg->getBallColor() == BallKind::Blocker) continue;
        if (egg->row() > ceiling) continue;
        // Compared with the start's kind, not with that of the egg it was reached from, so a chain
        // of pairwise matches cannot drift to another kind.
        if (sameKind && !rules_->kindsMatch(kind, egg->getBallColor())) continue;
        group.push_back(egg);
        list_.neighboursOf(*egg, kNeighbourReach * geometry_.rowPitch, around);
        for (BoardEgg* next : around) {
            if (next->getIsProcess()) continue;
            next->setIsProcess(true);
            stack.push_back(next);
        }
    }
}

std::vector<BoardEgg*> BoardCore::getListFloatingBalls() const {
    list_.resetProcess();
    std::vector<BoardEgg*> floating, component, stack, around;
    // The walk reads the list and never changes it, so it goes through the list's own vector.
    for (BoardEgg* egg : list_.eggs()) {
        if (egg->getIsProcess()) continue;
        collectCluster(*egg, false, component, stack, around);
        // A component is empty when its start is a Blocker or lies above the ceiling row; such
        // eggs are never reported as floating.
        if (component.empty() || rules_->holdsComponent(component)) continue;
        floating.insert(floating.end(), component.begin(), component.end());
    }
    return floating;
}

BoardEgg* BoardCore::firstNeighbourOfKind(const BoardEgg& egg) const {
    for (BoardEgg* next : getNeirborBall(egg)) {
        if (next->getBallColor() == egg.getBallColor()) return next;
    }
    return nullptr;
}

std::vector<BoardEgg*> BoardCore::blastReach(BoardEgg& dynamite) const {
    std::vector<BoardEgg*> reach = list_.neighboursOf(dynamite, kBlastReach * geometry_.rowPitch);
    reach.push_back(&dynamite);
    return reach;
}

BoardEgg* BoardCore::firstEggTouching(engine::Vec2 point) const {
    const float reach = kTouchReach * geometry_.rowPitch;
    // Through the neighbour index (at the neighbours' reach, so the index is not rebuilt for another size);
    // the eggs come in list order, so the first one close enough is the one a walk of the list would find.
    const engine::Vec2 noCell(-1e9f, -1e9f);
    return list_.firstAround(point, kNeighbourReach * geometry_.rowPitch, noCell, reach);
}

void BoardCore::pushOutOfOverlaps(BoardEgg& shot) const {
    const float w = geometry_.eggWidth;
    for (BoardEgg* next : getNeirborBall(shot)) {
        engine::Vec2 away = shot.eggPosition() - next->eggPosition();
        if (away.length() >= w) continue;
        engine::Vec2 unit = away.normalized();  // a zero vector stays (0, 0)
        // With eggs 40 wide and a pitch of 35, a shot 20 to the right of a neighbour moves to 40
        // right of it, and one 20 straight below moves to 35 below.
        shot.setEggPosition(next->eggPosition() + engine::Vec2(unit.x * w, unit.y * geometry_.rowPitch));
    }
}

void BoardCore::slideAlongRow(BoardEgg& shot, const BoardEgg& hit) const {
    const int column = shot.column();
    const int row = shot.row();
    const float y = shot.eggPosition().y;
    // From column 3, a hit in column 5 tries 4, 5 and on to 8; a hit in column 3 or less tries 2,
    // 1, 0. The first column with an egg in reach wins, and without one the shot keeps its place.
    const int step = hit.column() > column ? 1 : -1;
    const int last = step > 0 ? 8 : 0;
    const engine::Vec2 probeCell;  // a probe egg is a fresh egg, cell (0, 0)
    for (int n = column + step; step > 0 ? n <= last : n >= last; n += step) {
        engine::Vec2 probe(geometry_.columnX(n, shot.getAddition()), y);
        if (!list_.anyAround(probe, kNeighbourReach * geometry_.rowPitch, probeCell)) continue;
        shot.setEggPosition(probe);
        shot.setMatrixIndex({static_cast<float>(n), static_cast<float>(row)});
        return;
    }
}

void BoardCore::settleShot(BoardEgg& shot, const BoardEgg& hit) const {
    shot.setIsShooting(false);
    pushOutOfOverlaps(shot);
    const ColumnRule rule = rules_->landingColumns();
    const engine::Vec2 position = shot.eggPosition();
    // The order matters: the row comes from the pushed-out height, the shift from the hit egg and
    // that row, and the column from x and that shift.
    int row = geometry_.rowOf(position.y);
    float addition = getAdditionFromBall(hit, row);
    int column = geometry_.columnOf(position.x, addition, rule);
    // When the cell is taken and the one beneath is free, the shot drops a row. The shift can
    // differ between rows, so it and the column are worked out again.
    if (checkIsExistIndex(column, row) && !checkIsExistIndex(column, row - 1)) {
        row -= 1;
        addition = getAdditionFromBall(hit, row);
        column = geometry_.columnOf(position.x, addition, rule);
    }
    shot.setAddition(addition);
    shot.setMatrixIndex({static_cast<float>(column), static_cast<float>(row)});
    const engine::Vec2 hitPosition = hit.eggPosition();
    // Measuring from the hit egg keeps the shot level with the wall where it stands now: a hit in
    // row 6 at y 300 with pitch 40 puts row 5 at 300 - 240 + 200 = 260.
    const float y = hitPosition.y - static_cast<float>(hit.row()) * geometry_.rowPitch +
                    static_cast<float>(row) * geometry_.rowPitch;
    shot.setEggPosition({geometry_.columnX(column, addition), y});
    if (!list_.anyAround(shot.eggPosition(), kNeighbourReach * geometry_.rowPitch, shot.getMatrixIndex())) {
        slideAlongRow(shot, hit);
    }
}

BoardEgg* BoardCore::advanceFlight(BoardEgg& shot, float dt, float left, float right) const {
    engine::Vec2 direction = shot.getDirection();
    engine::Vec2 next = shot.eggPosition() + direction * (kFlightSpeed * dt);
    if (next.x < left) {
        // Half a point inside the border, the egg does not count as outside on the next step and
        // turn round again. With left at 0, x -4 becomes 0.5 and a horizontal direction of -0.8
        // becomes 0.8.
        next.x = left + 0.5f;
        direction.x = -direction.x;
    }
    if (next.x > right) {
        next.x = right - 0.5f;
        direction.x = -direction.x;
    }
    shot.setDirection(direction);
    BoardEgg* hit = firstEggTouching(next);
    shot.setEggPosition(next);
    return hit;
}
