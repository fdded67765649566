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

void BoardEgg::positionChanged(const engine::Vec2& position) {
    if (list_ != nullptr) list_->markMoved(position);
}

BoardList::~BoardList() { clear(); }

void BoardList::append(BoardEgg* egg) {
    if (egg == nullptr || egg->list_ != nullptr) return;
    egg->list_ = this;
    egg->sequence_ = nextSequence_++;
    slots_.push_back(egg);
    sequences_.push_back(egg->sequence_);
    ++count_;
    markMoved(egg->eggPosition());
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
    staleIndex();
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
    lowY_ = INFINITY;
    staleIndex();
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

namespace {
// Grids with more buckets than this (eggs strewn far apart) are not built.
constexpr uint64_t kGridSpan = 4096;
bool withinOne(int64_t a, int64_t b) { return static_cast<uint64_t>(a) - static_cast<uint64_t>(b) + 1u <= 2u; }

// A point this many reaches below the lowest egg is out of every egg's reach, whatever the rounding of
// the distance.
constexpr double kBelowMargin = 1.001;

// The largest square whose float root is at most `reach` (is below `reach` when `strict`): the root is
// monotonic, so root(square) <= reach exactly when square <= the limit. -1 when no square qualifies.
float squareLimit(float reach, bool strict) {
    const auto within = [&](float square) { return strict ? std::sqrt(square) < reach : std::sqrt(square) <= reach; };
    if (!within(0.f)) return -1.f;
    float limit = reach * reach;
    while (!within(limit)) limit = std::nextafter(limit, 0.f);
    for (float up = std::nextafter(limit, INFINITY); up != limit && within(up); up = std::nextafter(limit, INFINITY)) {
        limit = up;
    }
    return limit;
}

float cachedLimit(float reach, bool strict, float& cachedReach, float& cachedLimitValue) {
    if (!(reach == cachedReach)) {
        cachedReach = reach;
        cachedLimitValue = squareLimit(reach, strict);
    }
    return cachedLimitValue;
}

float squareOf(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = from - to;
    return d.x * d.x + d.y * d.y;
}
}  // namespace

void BoardList::rebuildIndex(float bucketSize) const {
    compact();
    bucketSize_ = bucketSize;
    indexValid_ = true;
    const size_t n = slots_.size();
    slotBucketX_.resize(n);
    slotBucketY_.resize(n);
    slotCentres_.resize(n);
    int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    float low = INFINITY;
    for (size_t i = 0; i < n; ++i) {
        engine::Vec2 p = slots_[i]->eggPosition();
        slotCentres_[i] = p;
        if (p.y < low) low = p.y;
        auto bx = static_cast<int64_t>(std::floor(p.x / bucketSize));
        auto by = static_cast<int64_t>(std::floor(p.y / bucketSize));
        slotBucketX_[i] = bx;
        slotBucketY_[i] = by;
        if (i == 0 || bx < minX) minX = bx;
        if (i == 0 || bx > maxX) maxX = bx;
        if (i == 0 || by < minY) minY = by;
        if (i == 0 || by > maxY) maxY = by;
    }
    lowY_ = low;
    const uint64_t columns = static_cast<uint64_t>(maxX) - static_cast<uint64_t>(minX) + 1u;
    const uint64_t rows = static_cast<uint64_t>(maxY) - static_cast<uint64_t>(minY) + 1u;
    gridUsed_ = n > 0 && columns <= kGridSpan && rows <= kGridSpan && columns * rows <= kGridSpan;
    if (!gridUsed_) return;
    gridLeft_ = minX;
    gridBottom_ = minY;
    gridColumns_ = columns;
    gridRows_ = rows;
    // A counting sort of the slots by bucket keeps each bucket in list order.
    bucketStart_.assign(columns * rows + 1, 0u);
    for (size_t i = 0; i < n; ++i) {
        ++bucketStart_[static_cast<size_t>((slotBucketY_[i] - minY) * static_cast<int64_t>(columns) + (slotBucketX_[i] - minX)) + 1];
    }
    for (size_t b = 1; b < bucketStart_.size(); ++b) bucketStart_[b] += bucketStart_[b - 1];
    bucketSlots_.resize(n);
    bucketCentres_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t b = static_cast<size_t>((slotBucketY_[i] - minY) * static_cast<int64_t>(columns) + (slotBucketX_[i] - minX));
        bucketCentres_[bucketStart_[b]] = slotCentres_[i];
        bucketSlots_[bucketStart_[b]++] = static_cast<uint32_t>(i);
    }
    // Each start now stands at its bucket's end, which is the next bucket's start.
    for (size_t b = bucketStart_.size() - 1; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
    // The lowest centre of each column of buckets, then of each column with its two neighbours (one more
    // column on each side of the grid).
    columnLow_.assign(columns + 2, INFINITY);
    for (size_t i = 0; i < n; ++i) {
        float& low = columnLow_[static_cast<size_t>(slotBucketX_[i] - minX) + 1];
        if (slotCentres_[i].y < low) low = slotCentres_[i].y;
    }
    float before = INFINITY;
    for (size_t c = 0; c < columnLow_.size(); ++c) {
        const float own = columnLow_[c];
        const float after = c + 1 < columnLow_.size() ? columnLow_[c + 1] : INFINITY;
        columnLow_[c] = std::min({before, own, after});
        before = own;
    }
}

bool BoardList::farBelow(engine::Vec2 point, float radius) const {
    return static_cast<double>(lowY_) - static_cast<double>(point.y) > static_cast<double>(radius) * kBelowMargin;
}

template <typename Visit>
void BoardList::visitAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell, Visit&& visit) const {
    if (count_ == 0 || !(radius > 0.f) || farBelow(point, radius)) return;
    const float limit = cachedLimit(radius, false, squareReach_, squareReachLimit_);
    const int excludedColumn = static_cast<int>(excludedCell.x);
    const int excludedRow = static_cast<int>(excludedCell.y);
    auto bx = static_cast<int64_t>(std::floor(point.x / radius));
    auto by = static_cast<int64_t>(std::floor(point.y / radius));
    if (!indexValid_ || bucketSize_ != radius) {
        if (queriesSinceChange_++ == 0) {
            // The walk takes the eggs the index would give: near enough and in the buckets around the point's.
            compact();
            float low = INFINITY;
            for (BoardEgg* egg : slots_) {
                const engine::Vec2 p = egg->eggPosition();
                if (p.y < low) low = p.y;
                // The distance first: most eggs are out of reach, and their cells need not be read.
                const float square = squareOf(p, point);
                if (!(square <= limit)) continue;
                if (egg->column() == excludedColumn && egg->row() == excludedRow) continue;
                if (!withinOne(static_cast<int64_t>(std::floor(p.x / radius)), bx) ||
                    !withinOne(static_cast<int64_t>(std::floor(p.y / radius)), by)) {
                    continue;
                }
                if (!visit(egg, square)) return;
            }
            lowY_ = low;
            return;
        }
        rebuildIndex(radius);
    }
    // The centres kept by the rebuild are the eggs' own (any move stales the index); the distance comes
    // first, so the eggs out of reach are never read. A cell may change without a move: it is read fresh.
    const auto consider = [&](BoardEgg* egg, engine::Vec2 centre) {
        const float square = squareOf(centre, point);
        if (!(square <= limit)) return true;
        if (egg->column() == excludedColumn && egg->row() == excludedRow) return true;
        return visit(egg, square);
    };
    if (!gridUsed_) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!withinOne(slotBucketX_[i], bx) || !withinOne(slotBucketY_[i], by)) continue;
            if (!consider(slots_[i], slotCentres_[i])) return;
        }
        return;
    }
    // Every egg the buckets give is in the point's column of buckets or next to it: a point further below
    // the lowest of those than the reach has none near it.
    const uint64_t column = static_cast<uint64_t>(bx) + 1u - static_cast<uint64_t>(gridLeft_);
    if (column >= columnLow_.size() ||
        static_cast<double>(columnLow_[column]) - static_cast<double>(point.y) > static_cast<double>(radius) * kBelowMargin) {
        return;
    }
    for (int64_t dy = -1; dy <= 1; ++dy) {
        const uint64_t gy = static_cast<uint64_t>(by) + static_cast<uint64_t>(dy) - static_cast<uint64_t>(gridBottom_);
        if (gy >= gridRows_) continue;
        for (int64_t dx = -1; dx <= 1; ++dx) {
            const uint64_t gx = static_cast<uint64_t>(bx) + static_cast<uint64_t>(dx) - static_cast<uint64_t>(gridLeft_);
            if (gx >= gridColumns_) continue;
            const size_t b = static_cast<size_t>(gy * gridColumns_ + gx);
            for (uint32_t k = bucketStart_[b]; k < bucketStart_[b + 1]; ++k) {
                if (!consider(slots_[bucketSlots_[k]], bucketCentres_[k])) return;
            }
        }
    }
}

void BoardList::eggsAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell, std::vector<BoardEgg*>& found) const {
    found.clear();
    visitAround(point, radius, excludedCell, [&found](BoardEgg* egg, float) {
        found.push_back(egg);
        return true;
    });
    std::sort(found.begin(), found.end(),
              [](const BoardEgg* a, const BoardEgg* b) { return a->sequence_ < b->sequence_; });
}

BoardEgg* BoardList::firstAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell, float within) const {
    const float limit = cachedLimit(within, true, squareWithin_, squareWithinLimit_);
    if (count_ == 0 || !(radius > 0.f) || farBelow(point, radius)) return nullptr;
    // An egg closer than `within`, well inside the reach, is always in a bucket next to the point's (the
    // centres' quotients by the reach differ by under 1, rounding included, this near the origin): a walk
    // in list order may then stop at the first such egg, the one the index would find first.
    const bool nearIsInReach = static_cast<double>(within) <= 0.75 * static_cast<double>(radius) &&
                               std::fabs(static_cast<double>(point.x)) + std::fabs(static_cast<double>(point.y)) <
                                   65536.0 * static_cast<double>(radius);
    if (nearIsInReach && (!indexValid_ || bucketSize_ != radius) && queriesSinceChange_ == 0) {
        ++queriesSinceChange_;
        compact();
        const int excludedColumn = static_cast<int>(excludedCell.x);
        const int excludedRow = static_cast<int>(excludedCell.y);
        float low = INFINITY;
        for (BoardEgg* egg : slots_) {
            const engine::Vec2 p = egg->eggPosition();
            if (p.y < low) low = p.y;
            if (!(squareOf(p, point) <= limit)) continue;
            if (egg->column() == excludedColumn && egg->row() == excludedRow) continue;
            return egg;
        }
        lowY_ = low;
        return nullptr;
    }
    BoardEgg* first = nullptr;
    visitAround(point, radius, excludedCell, [&first, limit](BoardEgg* egg, float square) {
        if (square <= limit && (first == nullptr || egg->sequence_ < first->sequence_)) first = egg;
        return true;
    });
    return first;
}

bool BoardList::anyAround(engine::Vec2 point, float radius, engine::Vec2 excludedCell) const {
    bool any = false;
    visitAround(point, radius, excludedCell, [&any](BoardEgg*, float) {
        any = true;
        return false;
    });
    return any;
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
