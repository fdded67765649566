/*
 * Chooses a stage's map file and cell size, and keeps the rules that change during play: bullets,
 * stomps and the end. Bullets come from the designed queue until it is used up, then from the
 * pool, which holds only the kinds seen at its last rebuild. The stomp count and the stage's end
 * each change in one method, whose return value tells the caller what has just happened.
 */
#include "modes/PuzzleRules.h"

#include <algorithm>
#include <cstdio>

namespace PuzzleRules {

// With 30 stages, level 31 plays stage 1, level 60 leaves remainder 0 and plays stage 30, and
// level -1 plays stage 29.
int stageNumber(int level, int stageCount) {
    if (stageCount <= 0) return 1;
    const int stage = level % stageCount;
    if (stage == 0) return stageCount;
    // A level below 1 (never written by the game) plays the stage it reduces to, counted upwards.
    return stage > 0 ? stage : stage + stageCount;
}

const char* filePrefix(EndlessMode difficulty) {
    switch (difficulty) {
        case EndlessMode::Hard: return "hard_";
        case EndlessMode::Normal: return "normal_";
        default: return "easy_";
    }
}

std::string stageFileName(EndlessMode difficulty, int level, int stageCount) {
    char name[64];
    std::snprintf(name, sizeof name, "%sstage_%02d.tmx", filePrefix(difficulty), stageNumber(level, stageCount));
    return name;
}

engine::Size cellSize(engine::Size eggPicture) {
    return {eggPicture.width * kEggScale * 0.95f, eggPicture.height * kEggScale * 0.91f};
}

ColumnRule landingColumns() { return {ColumnRule::Rounding::DownFromEdge, 9, 8}; }

ColumnRule indexColumns() { return {ColumnRule::Rounding::DownFromEdge, 10, 9}; }

}  // namespace PuzzleRules

void BulletSupply::rebuildPool(const std::vector<BallColor>& kindsOnBoard) {
    pool_.clear();
    for (BallColor kind : kindsOnBoard) {
        if (kind < 0 || kind > PuzzleRules::kLastPoolKind) continue;
        if (std::find(pool_.begin(), pool_.end(), kind) == pool_.end()) pool_.push_back(kind);
    }
}

// Needs an undealt queue entry or a filled pool, or the remainder would divide by zero. A negative
// draw keeps its sign in C++, so with three kinds -1 becomes index 2.
BallColor BulletSupply::take(const std::function<int()>& draw) {
    if (queueFront_ < queue_.size()) return queue_[queueFront_++];
    const int n = static_cast<int>(pool_.size());
    const int r = draw() % n;
    return pool_[static_cast<size_t>(r < 0 ? r + n : r)];
}

std::optional<BallColor> BulletSupply::next(const std::function<int()>& draw) {
    if (pool_.empty()) return std::nullopt;
    return take(draw);
}

BallColor BulletSupply::first(const std::function<int()>& draw) {
    if (pool_.empty() && queueFront_ >= queue_.size()) return BallKind::Red;
    return take(draw);
}

// Divides by one less than the interval, so the meter is full on the shot before the stomp.
float StompSchedule::meterFor(int shots) const {
    if (interval_ <= 1) return 0.f;
    return std::clamp(static_cast<float>(shots) / static_cast<float>(interval_ - 1) * 100.f, 0.f, 100.f);
}

// With interval 5 the meter reads 25, 50 and 75, the fourth shot starts the shaking at 100, and
// the fifth stomps and returns it to 0. Interval 1 stomps on each shot without shaking.
StompSchedule::Shot StompSchedule::countShot() {
    Shot shot;
    if (interval_ <= 0) return shot;
    ++shots_;
    if (shots_ == interval_ - 1) {
        shot.startShaking = true;
    } else if (shots_ == interval_) {
        shots_ = 0;
        shot.stomp = true;
    }
    shot.meter = meterFor(shots_);
    return shot;
}

// The first real end wins. acceptsInput() tests the end as well, so a later enableInput() cannot
// reopen the board.
bool StagePlay::end(End how) {
    if (end_ != End::None || how == End::None) return false;
    end_ = how;
    inputEnabled_ = false;
    return true;
}
