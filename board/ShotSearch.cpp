#include "board/ShotSearch.h"

#include <algorithm>
#include <cmath>

#include "board/BoardCore.h"
#include "board/BoardEgg.h"
#include "board/BoardList.h"
#include "board/LandingScore.h"

using engine::Vec2;

namespace {

// The search's cores ask the rules of the board being searched, which stay where they are.
class BorrowedRules : public BoardRules {
public:
    explicit BorrowedRules(const BoardRules& rules) : rules_(rules) {}
    int ceilingRow() const override { return rules_.ceilingRow(); }
    bool formsGroup(BallColor kind) const override { return rules_.formsGroup(kind); }
    bool kindsMatch(BallColor start, BallColor other) const override { return rules_.kindsMatch(start, other); }
    bool holdsComponent(const std::vector<BoardEgg*>& component) const override {
        return rules_.holdsComponent(component);
    }
    ColumnRule landingColumns() const override { return rules_.landingColumns(); }
    ColumnRule indexColumns() const override { return rules_.indexColumns(); }

private:
    const BoardRules& rules_;
};

}  // namespace

// A plain egg that remembers the wall egg it copies (and its place in the wall).
class ShotSearch::SearchEgg : public PlainEgg {
public:
    explicit SearchEgg(const WallEgg& from) : PlainEgg(from.kind, from.position) {
        storeBallBonus(from.bonus);
        setAddition(from.addition);
        setMatrixIndex({static_cast<float>(from.column), static_cast<float>(from.row)});
        setIsShaking(from.shaking);
    }
    // Becomes a fresh copy of `from` again (off any list), as the constructor makes it.
    void reset(const WallEgg& from) {
        setIsShooting(false);
        setOnTop(false);
        setDirection({});
        setBallColor(from.kind);
        storeBallBonus(from.bonus);
        setAddition(from.addition);
        setBeforeMoveUpPosition({});
        setIsProcess(false);
        setIsAddExplosive(false);
        setIsShaking(from.shaking);
        setIsTarget(false);
        setEggPosition(from.position);
        setMatrixIndex({static_cast<float>(from.column), static_cast<float>(from.row)});
    }
    uint32_t index() const { return index_; }
    void setIndex(uint32_t index) { index_ = index; }
    WallEgg copy() const {
        WallEgg egg;
        egg.kind = getBallColor();
        egg.bonus = getBallBonus();
        egg.position = eggPosition();
        egg.addition = getAddition();
        egg.column = column();
        egg.row = row();
        egg.shaking = getIsShaking();
        return egg;
    }

private:
    uint32_t index_ = 0;
};

namespace {
constexpr float kLowestWhenEmpty = 1e9f;
constexpr float kNeighbourReach = BoardCore::kNeighbourReach;
constexpr float kBlastReach = BoardCore::kBlastReach;

}  // namespace

std::vector<WallEgg> WallEgg::copyOf(const BoardList& list) {
    std::vector<WallEgg> wall;
    wall.reserve(list.size());
    for (const BoardEgg* egg : list.eggs()) {
        WallEgg copy;
        copy.kind = egg->getBallColor();
        copy.bonus = egg->getBallBonus();
        copy.position = egg->eggPosition();
        copy.addition = egg->getAddition();
        copy.column = egg->column();
        copy.row = egg->row();
        copy.shaking = egg->getIsShaking();
        wall.push_back(copy);
    }
    return wall;
}

// A board core over copies of a wall's eggs (the core's list holds them; the eggs go before the core).
// Loading another wall reuses the eggs made for the walls before.
struct ShotSearch::Core {
    Core(const BoardRules& rules, const GridGeometry& grid) : core(std::make_unique<BorrowedRules>(rules)) {
        core.geometry() = grid;
    }
    ~Core() { core.list().clear(); }

    // The wall's eggs in its order as the list (fresh copies, marks cleared).
    void load(const std::vector<WallEgg>& wall) {
        core.list().clear();
        eggs.resize(std::min(eggs.size(), wall.size()));
        for (size_t i = 0; i < wall.size(); ++i) {
            const WallEgg& from = wall[i];
            if (i < eggs.size()) {
                eggs[i]->reset(from);
            } else {
                eggs.push_back(std::make_unique<SearchEgg>(from));
            }
            eggs[i]->setIndex(static_cast<uint32_t>(i));
            core.list().append(eggs[i].get());
        }
    }

    BoardCore core;
    std::vector<std::unique_ptr<SearchEgg>> eggs;
};

ShotSearch::ShotSearch(const BoardRules& rules, const GridGeometry& grid, const ShotField& field)
    : rules_(rules), grid_(grid), field_(field) {}

ShotSearch::~ShotSearch() = default;

void ShotSearch::setWall(const std::vector<WallEgg>& wall) {
    wall_ = wall;
    resolved_.clear();
    if (flight_ == nullptr) flight_ = std::make_unique<Core>(rules_, grid_);
    flight_->load(wall_);
    linked_ = false;
}

float ShotSearch::lowestAngle() { return std::asin(kMinAimUp); }

Vec2 ShotSearch::aimAt(float radians) {
    Vec2 aim(std::cos(radians), std::sin(radians));
    if (aim.y < kMinAimUp) aim = Vec2(aim.x < 0.f ? -std::sqrt(1.f - kMinAimUp * kMinAimUp)
                                                  : std::sqrt(1.f - kMinAimUp * kMinAimUp),
                                      kMinAimUp);
    return aim;
}

std::vector<Vec2> ShotSearch::spreadAims(int count) {
    if (count < 2) return {Vec2(0.f, 1.f)};
    const float low = lowestAngle();
    const float high = static_cast<float>(M_PI) - low;
    std::vector<Vec2> aims;
    aims.reserve(static_cast<size_t>(count));
    // Right to left in angle is left to right on the screen.
    for (int i = count - 1; i >= 0; --i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        aims.push_back(aimAt(low + t * (high - low)));
    }
    return aims;
}

ShotOutcome ShotSearch::tryShot(Vec2 from, BallColor kind, Vec2 direction, bool keepWall) {
    if (flight_ == nullptr) setWall(wall_);
    ShotOutcome out;
    out.direction = direction;
    BoardCore& core = flight_->core;

    WallEgg start;
    start.kind = kind;
    start.position = from;
    SearchEgg shot(start);
    shot.setIsShooting(true);
    shot.setDirection(direction);
    const float left = field_.flightLeft();
    const float right = field_.flightRight();
    bool settled = false;
    for (int frame = 1; frame <= kFlightLimit && !settled; ++frame) {
        out.frames = frame;
        if (field_.landOnCeiling(shot, grid_)) {
            settled = true;
            break;
        }
        BoardEgg* hit = core.advanceFlight(shot, 1.f / 60.f, left, right);
        if (hit == nullptr) continue;
        core.settleShot(shot, *hit);
        settled = true;
    }
    if (!settled) {
        out.eggsLeft = static_cast<int>(wall_.size());
        if (keepWall) out.wall = wall_;
        return out;
    }
    out.landed = true;
    out.column = shot.column();
    out.row = shot.row();
    if (field_.isVoidShot(shot)) {
        out.voidShot = true;
        out.eggsLeft = static_cast<int>(wall_.size());
        out.lowestY = kLowestWhenEmpty;
        for (const WallEgg& egg : wall_) out.lowestY = std::min(out.lowestY, egg.position.y);
        if (keepWall) out.wall = wall_;
        return out;
    }
    // Aims that settle in the same cell land the same way: the landing is resolved once per cell and kind.
    const WallEgg settledEgg = shot.copy();
    for (const Resolved& known : resolved_) {
        if (known.kind == kind && known.column == out.column && known.row == out.row &&
            known.position == settledEgg.position && (known.withWall || !keepWall)) {
            const engine::Vec2 direction = out.direction;
            const int frames = out.frames;
            out = known.outcome;
            out.direction = direction;
            out.frames = frames;
            if (!keepWall) out.wall.clear();
            return out;
        }
    }
    resolve(kind, settledEgg, out, keepWall);
    resolved_.push_back({kind, out.column, out.row, settledEgg.position, keepWall, out});
    return out;
}

// The wall's neighbour relation, once per wall: the flight's copy holds the wall as it is, and every
// landing on it is the same wall less the eggs it breaks, plus the shot.
void ShotSearch::linkWall() const {
    if (linked_) return;
    linked_ = true;
    const BoardList& list = flight_->core.list();
    const float reach = kNeighbourReach * grid_.rowPitch;
    linkStart_.assign(1, 0u);
    links_.clear();
    for (const auto& egg : flight_->eggs) {
        list.neighboursOf(*egg, reach, around_);
        for (const BoardEgg* next : around_) links_.push_back(static_cast<const SearchEgg*>(next)->index());
        linkStart_.push_back(static_cast<uint32_t>(links_.size()));
    }
}

// The landing as a board core would resolve it on a copy of the wall with the shot appended (its group,
// its falls, in the same walks and the same order), done on the wall's neighbour relation instead: eggs
// are numbered in list order, the shot last.
void ShotSearch::resolve(BallColor kind, const WallEgg& shotEgg, ShotOutcome& out, bool keepWall) const {
    linkWall();
    const uint32_t n = static_cast<uint32_t>(wall_.size());
    const uint32_t shotIndex = n;
    SearchEgg shot(shotEgg);
    const BoardList& list = flight_->core.list();
    const auto eggAt = [&](uint32_t i) -> BoardEgg* { return i == shotIndex ? &shot : flight_->eggs[i].get(); };
    gone_.assign(n + 1, 0);
    nextToShot_.assign(n, 0);
    list.neighboursOf(shot, kNeighbourReach * grid_.rowPitch, around_);
    shotLinks_.clear();
    for (const BoardEgg* next : around_) {
        const uint32_t i = static_cast<const SearchEgg*>(next)->index();
        shotLinks_.push_back(i);
        nextToShot_[i] = 1;
    }
    // The eggs next to `i` that are still on the wall, in list order.
    const auto forEachNext = [&](uint32_t i, auto&& visit) {
        if (i == shotIndex) {
            for (uint32_t next : shotLinks_) {
                if (!gone_[next]) visit(next);
            }
            return;
        }
        for (uint32_t k = linkStart_[i]; k < linkStart_[i + 1]; ++k) {
            if (!gone_[links_[k]]) visit(links_[k]);
        }
        if (nextToShot_[i] && !gone_[shotIndex]) visit(shotIndex);
    };
    const int ceiling = rules_.ceilingRow();
    // BoardCore::getListCluster's walk from `start`, on the marks in seen_.
    const auto cluster = [&](uint32_t start, bool sameKind, std::vector<BoardEgg*>& group) {
        group.clear();
        const BallColor startKind = eggAt(start)->getBallColor();
        if (sameKind && !rules_.formsGroup(startKind)) return;
        stack_.assign(1, start);
        seen_[start] = 1;
        while (!stack_.empty()) {
            const uint32_t i = stack_.back();
            stack_.pop_back();
            BoardEgg* egg = eggAt(i);
            if (egg->getBallColor() == BallKind::Blocker) continue;
            if (egg->row() > ceiling) continue;
            if (sameKind && !rules_.kindsMatch(startKind, egg->getBallColor())) continue;
            group.push_back(egg);
            forEachNext(i, [&](uint32_t next) {
                if (seen_[next]) return;
                seen_[next] = 1;
                stack_.push_back(next);
            });
        }
    };
    const auto indexOf = [&](const BoardEgg* egg) {
        return egg == &shot ? shotIndex : static_cast<const SearchEgg*>(egg)->index();
    };

    int base = 0;
    if (kind == BallKind::Dynamite) {
        list.neighboursOf(shot, kBlastReach * grid_.rowPitch, around_);
        for (const BoardEgg* egg : around_) gone_[indexOf(egg)] = 1;
        gone_[shotIndex] = 1;
        out.blasted = true;
        out.broken = static_cast<int>(around_.size()) + 1;
        base = LandingScore::kBlastPoints;
    } else {
        seen_.assign(n + 1, 0);
        cluster(shotIndex, true, group_);
        out.groupSize = static_cast<int>(group_.size());
        if (group_.size() >= 3) {
            out.groupBroke = true;
            out.broken = out.groupSize;
            int hatchlings = 0;
            for (BoardEgg* egg : group_) {
                if (field_.hatchesShakingEggs() && egg->getIsShaking()) ++hatchlings;
                gone_[indexOf(egg)] = 1;
            }
            base = LandingScore::groupPoints(out.groupSize, hatchlings);
        }
    }
    // BoardCore::getListFloatingBalls: every component not held, starts in list order.
    seen_.assign(n + 1, 0);
    int floating = 0;
    for (uint32_t i = 0; i <= n; ++i) {
        if (gone_[i] || seen_[i]) continue;
        cluster(i, false, group_);
        if (group_.empty() || rules_.holdsComponent(group_)) continue;
        floating += static_cast<int>(group_.size());
        for (const BoardEgg* egg : group_) fallen_.push_back(indexOf(egg));
    }
    for (uint32_t i : fallen_) gone_[i] = 1;
    fallen_.clear();
    out.floating = floating;
    out.points = base + LandingScore::kFloatingPoints * out.floating;

    out.eggsLeft = 0;
    out.lowestY = kLowestWhenEmpty;
    for (uint32_t i = 0; i <= n; ++i) {
        if (gone_[i]) continue;
        ++out.eggsLeft;
        out.lowestY = std::min(out.lowestY, i == shotIndex ? shotEgg.position.y : wall_[i].position.y);
    }
    if (keepWall) {
        out.wall.reserve(static_cast<size_t>(out.eggsLeft));
        for (uint32_t i = 0; i <= n; ++i) {
            if (!gone_[i]) out.wall.push_back(i == shotIndex ? shot.copy() : flight_->eggs[i]->copy());
        }
    }
}

float scoreForPlay(const ShotOutcome& shot, float dangerY, float rowPitch) {
    if (!shot.landed) return -1e6f;
    if (shot.voidShot) return -50.f;
    float score = static_cast<float>(shot.points) * 10.f + static_cast<float>(shot.floating) * 5.f;
    // A shot that joins its kind (two together) sets up the next break.
    if (!shot.groupBroke && shot.groupSize == 2) score += 15.f;
    const float pitch = std::max(rowPitch, 1.f);
    const float rowsAbove = (shot.lowestY - dangerY) / pitch;
    if (rowsAbove < 3.f) score -= (3.f - rowsAbove) * 60.f;
    // Among equal shots, the one that lands higher keeps the wall further from the rope.
    score += 0.01f * static_cast<float>(shot.row);
    return score;
}
