#include "board/BoardList.h"

#include <algorithm>
#include <cmath>

BoardEgg::~BoardEgg() {
    if (list_ != nullptr) list_->remove(this);
}

void BoardEgg::setMatrixIndex(const engine::Vec2& cell) {
    matrixIndex_ = cell;
    matrixIndexChanged();
}

void BoardEgg::positionChanged() {
    if (list_ != nullptr) list_->markMoved();
}

BoardList::~BoardList() { clear(); }

void BoardList::append(BoardEgg* egg) {
    if (egg == nullptr || egg->list_ != nullptr) return;
    egg->list_ = this;
    egg->sequence_ = nextSequence_++;
    slots_.push_back(egg);
    sequences_.push_back(egg->sequence_);
    ++count_;
    indexValid_ = false;
}

bool BoardList::remove(BoardEgg* egg) {
    if (!contains(egg)) return false;
    // Slots are in sequence order (holes keep theirs), so the slot is found by binary search.
    auto it = std::lower_bound(sequences_.begin(), sequences_.end(), egg->sequence_);
    if (it == sequences_.end() || *it != egg->sequence_) return false;
    slots_[static_cast<size_t>(it - sequences_.begin())] = nullptr;
    holes_ = true;
    egg->list_ = nullptr;
    --count_;
    indexValid_ = false;
    return true;
}

void BoardList::clear() {
    for (BoardEgg* egg : slots_) {
        if (egg != nullptr) egg->list_ = nullptr;
    }
    slots_.clear();
    sequences_.clear();
    holes_ = false;
    count_ = 0;
    indexValid_ = false;
    buckets_.clear();
}

void BoardList::compact() const {
    if (!holes_) return;
    size_t kept = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i] == nullptr) continue;
        slots_[kept] = slots_[i];
        sequences_[kept] = sequences_[i];
        ++kept;
    }
    slots_.resize(kept);
    sequences_.resize(kept);
    holes_ = false;
}

const std::vector<BoardEgg*>& BoardList::eggs() const {
    compact();
    return slots_;
}

BoardEgg* BoardList::front() const {
    compact();
    return slots_.empty() ? nullptr : slots_.front();
}

void BoardList::rebuildIndex(float bucketSize) const {
    compact();
    buckets_.clear();
    bucketSize_ = bucketSize;
    for (BoardEgg* egg : slots_) {
        engine::Vec2 p = egg->eggPosition();
        auto bx = static_cast<int64_t>(std::floor(p.x / bucketSize));
        auto by = static_cast<int64_t>(std::floor(p.y / bucketSize));
        buckets_[bucketKey(bx, by)].push_back(egg);  // slots_ is in list order, so each bucket is too
    }
    indexValid_ = true;
}

std::vector<BoardEgg*> BoardList::eggsAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell) const {
    std::vector<BoardEgg*> found;
    if (count_ == 0 || !(radius > 0.f)) return found;
    if (!indexValid_ || bucketSize_ != radius) rebuildIndex(radius);
    const int excludedColumn = static_cast<int>(excludedCell.x);
    const int excludedRow = static_cast<int>(excludedCell.y);
    auto bx = static_cast<int64_t>(std::floor(point.x / radius));
    auto by = static_cast<int64_t>(std::floor(point.y / radius));
    for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            auto bucket = buckets_.find(bucketKey(bx + dx, by + dy));
            if (bucket == buckets_.end()) continue;
            for (BoardEgg* egg : bucket->second) {
                if (egg->column() == excludedColumn && egg->row() == excludedRow) continue;
                if (egg->eggPosition().distance(point) <= radius) found.push_back(egg);
            }
        }
    }
    std::sort(found.begin(), found.end(),
              [](const BoardEgg* a, const BoardEgg* b) { return a->sequence_ < b->sequence_; });
    return found;
}

bool BoardList::hasCell(int column, int row) const {
    for (const BoardEgg* egg : eggs()) {
        if (egg->column() == column && egg->row() == row) return true;
    }
    return false;
}

void BoardList::resetProcess() const {
    for (BoardEgg* egg : eggs()) egg->setIsProcess(false);
}
