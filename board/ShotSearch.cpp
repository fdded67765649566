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

// A plain egg that remembers the wall egg it copies.
class SearchEgg : public PlainEgg {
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
};

constexpr float kLowestWhenEmpty = 1e9f;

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

    // The wall's eggs in its order, then `extra` when given, as the list (fresh copies, marks cleared).
    void load(const std::vector<WallEgg>& wall, const WallEgg* extra) {
        core.list().clear();
        const size_t count = wall.size() + (extra != nullptr ? 1 : 0);
        for (size_t i = 0; i < count; ++i) {
            const WallEgg& from = i < wall.size() ? wall[i] : *extra;
            if (i < eggs.size()) {
                eggs[i]->reset(from);
            } else {
                eggs.push_back(std::make_unique<SearchEgg>(from));
            }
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
    flight_->load(wall_, nullptr);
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

void ShotSearch::resolve(BallColor kind, const WallEgg& shotEgg, ShotOutcome& out, bool keepWall) const {
    if (landing_ == nullptr) landing_ = std::make_unique<Core>(rules_, grid_);
    landing_->load(wall_, &shotEgg);
    BoardCore& core = landing_->core;
    SearchEgg& shot = *landing_->eggs[wall_.size()];

    int base = 0;
    if (kind == BallKind::Dynamite) {
        const std::vector<BoardEgg*> reach = core.blastReach(shot);
        for (BoardEgg* egg : reach) core.list().remove(egg);
        out.blasted = true;
        out.broken = static_cast<int>(reach.size());
        base = LandingScore::kBlastPoints;
    } else {
        const std::vector<BoardEgg*> group = core.getListCluster(shot, true, true);
        out.groupSize = static_cast<int>(group.size());
        if (group.size() >= 3) {
            out.groupBroke = true;
            out.broken = out.groupSize;
            int hatchlings = 0;
            for (BoardEgg* egg : group) {
                if (field_.hatchesShakingEggs() && egg->getIsShaking()) ++hatchlings;
                core.list().remove(egg);
            }
            base = LandingScore::groupPoints(out.groupSize, hatchlings);
        }
    }
    const std::vector<BoardEgg*> floating = core.getListFloatingBalls();
    for (BoardEgg* egg : floating) core.list().remove(egg);
    out.floating = static_cast<int>(floating.size());
    out.points = base + LandingScore::kFloatingPoints * out.floating;

    out.eggsLeft = static_cast<int>(core.list().size());
    out.lowestY = kLowestWhenEmpty;
    for (const BoardEgg* egg : core.list().eggs()) out.lowestY = std::min(out.lowestY, egg->eggPosition().y);
    if (keepWall) {
        out.wall.reserve(core.list().size());
        for (const BoardEgg* egg : core.list().eggs()) out.wall.push_back(static_cast<const SearchEgg*>(egg)->copy());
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
