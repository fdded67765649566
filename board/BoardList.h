#pragma once
// The board list: the ordered list of the eggs on a wall. Eggs are appended; removal keeps the order of the
// others. Every search walks it in order.
//
// Neighbour queries answer in list order like a walk over the whole list would, but through a bucket index
// over the egg centres (rebuilt after eggs have moved), so a query costs the eggs near the point rather
// than the whole list.

#include <cstdint>
#include <unordered_map>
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
    std::vector<BoardEgg*> eggsAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell) const;
    // The neighbour query of an egg (on the list or not): eggsAround its centre, without its own cell.
    std::vector<BoardEgg*> neighboursOf(const BoardEgg& egg, float radius) const {
        return eggsAround(egg.eggPosition(), radius, egg.getMatrixIndex());
    }
    // Whether an egg of the list has exactly that cell.
    bool hasCell(int column, int row) const;
    // Clears every egg's visited mark.
    void resetProcess() const;

    // Called by the eggs when they move.
    void markMoved() { indexValid_ = false; }

private:
    void compact() const;
    void rebuildIndex(float bucketSize) const;
    static int64_t bucketKey(int64_t bx, int64_t by) { return (bx << 32) ^ (by & 0xffffffff); }

    // Removing only empties a slot (null); the list closes the gaps before it is next walked. The eggs
    // must therefore not be removed while the vector returned by eggs() is being walked: walk a copy.
    mutable std::vector<BoardEgg*> slots_;
    mutable std::vector<uint64_t> sequences_;  // sequence of each slot, kept for emptied ones too
    mutable bool holes_ = false;
    size_t count_ = 0;
    uint64_t nextSequence_ = 1;

    mutable bool indexValid_ = false;
    mutable float bucketSize_ = 0.f;
    mutable std::unordered_map<int64_t, std::vector<BoardEgg*>> buckets_;
};
