#pragma once
// The board list: the ordered list of the eggs on a wall. Eggs are appended; removal keeps the order of the
// others. Every search walks it in order.
//
// Neighbour queries answer in list order like a walk over the whole list would, but through a bucket index
// over the egg centres (rebuilt after eggs have moved), so a query costs the eggs near the point rather
// than the whole list. The index is a flat grid of buckets over the eggs' extent, rebuilt in place: the
// wall moves every frame, so a rebuild must cost no allocation. A point further below the lowest egg than
// the reach (a flying egg on its way up to the wall) is answered at once.

#include <cmath>
#include <cstdint>
#include <vector>

#include "board/BoardEgg.h"

class BoardList {
public:
    BoardList() = default;
    BoardList(const BoardList&) = delete;
    BoardList& operator=(const BoardList&) = delete;
    ~BoardList();

    // Appends at the end; an egg already in a list is left where it is.
    void append(BoardEgg* egg);
    // Removes the egg if it is here; the others keep their order. Returns whether it was here.
    bool remove(BoardEgg* egg);
    bool contains(const BoardEgg* egg) const { return egg != nullptr && egg->list_ == this; }
    void clear();

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The eggs in list order.
    const std::vector<BoardEgg*>& eggs() const;
    BoardEgg* front() const;

    // Eggs whose centre is at most `radius` from `point`, in list order, leaving out every egg whose cell is
    // `excludedCell` (the asking egg's own cell).
    std::vector<BoardEgg*> eggsAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell) const {
        std::vector<BoardEgg*> found;
        eggsAround(point, radius, excludedCell, found);
        return found;
    }
    // The same into `found` (emptied first), so a caller asking often keeps one vector.
    void eggsAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell, std::vector<BoardEgg*>& found) const;
    // The first of eggsAround(point, radius, excludedCell) whose centre is closer than `within`, or null.
    BoardEgg* firstAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell, float within) const;
    // Whether eggsAround(point, radius, excludedCell) has any egg.
    bool anyAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell) const;
    // The neighbour query of an egg (on the list or not): eggsAround its centre, without its own cell.
    std::vector<BoardEgg*> neighboursOf(const BoardEgg& egg, float radius) const {
        return eggsAround(egg.eggPosition(), radius, egg.getMatrixIndex());
    }
    void neighboursOf(const BoardEgg& egg, float radius, std::vector<BoardEgg*>& found) const {
        eggsAround(egg.eggPosition(), radius, egg.getMatrixIndex(), found);
    }
    // Whether an egg of the list has exactly that cell.
    bool hasCell(int column, int row) const;
    // Clears every egg's visited mark.
    void resetProcess() const;

    // Called by the eggs when they move, with where to.
    void markMoved(const engine::Vec2& position) {
        staleIndex();
        if (position.y < lowY_) lowY_ = position.y;
    }

private:
    void compact() const;
    void staleIndex() {
        indexValid_ = false;
        queriesSinceChange_ = 0;
    }
    void rebuildIndex(float bucketSize) const;
    // Calls visit(egg, square) for each egg of the buckets around `point` within `radius` of it and not
    // of `excludedCell`, in no particular order, with the square of its distance (x² + y², whose root is
    // the distance); a visit returning false ends the walk.
    template <typename Visit>
    void visitAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell, Visit&& visit) const;
    // Whether `point` is too far below every egg for any to be within `radius`.
    bool farBelow(engine::Vec2 point, float radius) const;

    // Removing only empties a slot (null); the list closes the gaps before it is next walked. The eggs
    // must therefore not be removed while the vector returned by eggs() is being walked: walk a copy.
    mutable std::vector<BoardEgg*> slots_;
    mutable std::vector<uint64_t> sequences_;  // sequence of each slot, kept for emptied ones too
    mutable bool holes_ = false;
    size_t count_ = 0;
    uint64_t nextSequence_ = 1;

    // No egg's centre is lower than this: every egg's height comes in on append and on each move, and the
    // walks and rebuilds set it to the lowest.
    mutable float lowY_ = INFINITY;
    // The distance tests compare squares against the largest square whose root is within the reach (the
    // root rounds monotonically, so the answer is the root's), kept for the last reach asked.
    mutable float squareReach_ = NAN, squareReachLimit_ = 0.f;
    mutable float squareWithin_ = NAN, squareWithinLimit_ = 0.f;

    mutable bool indexValid_ = false;
    // Queries since the eggs last moved or changed. The first one walks the list instead of building the
    // index: a wall that moves every frame is asked once a frame (where the flying egg is), a wall standing
    // still is asked again and again (the searches), and a walk costs about what a rebuild does.
    mutable int queriesSinceChange_ = 0;
    mutable float bucketSize_ = 0.f;
    // Bucket (bx, by) holds the eggs with floor(x / size) = bx and floor(y / size) = by. The grid spans the
    // eggs' buckets; bucketStart_[b] .. bucketStart_[b + 1] are bucket b's slots in bucketSlots_ (list order).
    // Eggs strewn too far apart for a grid leave it unused: a query then walks every slot's bucket.
    mutable std::vector<int64_t> slotBucketX_, slotBucketY_;
    mutable std::vector<uint32_t> bucketStart_, bucketSlots_;
    // The egg centres at the rebuild, by slot and in bucketSlots_ order.
    mutable std::vector<engine::Vec2> slotCentres_, bucketCentres_;
    // By column of buckets, one more on each side: the lowest centre in it and its two neighbours.
    mutable std::vector<float> columnLow_;
    mutable int64_t gridLeft_ = 0, gridBottom_ = 0;
    mutable uint64_t gridColumns_ = 0, gridRows_ = 0;
    mutable bool gridUsed_ = false;
};
