#pragma once
// Trying shots without playing them: a copy of a wall in a board core of its own, a shot flown from the
// slingshot with the core's real flight, bounces and settling, then the landing's group break (or blast)
// and falls, with the points they win. The player bot and the stage solver both pick their aims with it.
//
// What differs between the boards comes in two parts: the core's BoardRules (searches, columns), and a
// ShotField for the flight's side bounds, a ceiling of the board's own and shots that land nowhere.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/BallKinds.h"
#include "board/BoardRules.h"
#include "board/GridGeometry.h"
#include "engine/Math.h"

class BoardCore;
class BoardEgg;
class BoardList;

// One egg of a wall as the search copies it.
struct WallEgg {
    BallColor kind = 0;
    BallBonus bonus = 0;
    engine::Vec2 position;
    float addition = 0.f;
    int column = 0, row = 0;
    bool shaking = false;

    static std::vector<WallEgg> copyOf(const BoardList& list);
};

// A board's own part of a shot's flight.
class ShotField {
public:
    virtual ~ShotField() = default;
    virtual float flightLeft() const = 0;
    virtual float flightRight() const = 0;
    // A board with a ceiling of its own settles the egg there (cell and position) and returns true.
    virtual bool landOnCeiling(BoardEgg& egg, const GridGeometry& grid) const {
        (void)egg, (void)grid;
        return false;
    }
    // A shot that lands nowhere (it goes, the wall is unchanged).
    virtual bool isVoidShot(const BoardEgg& egg) const { (void)egg; return false; }
    // Whether shaking eggs in a broken group hatch (50 points each).
    virtual bool hatchesShakingEggs() const { return true; }
};

// The endless board's field: the shot bounces at the grid's outer columns and there is no ceiling.
class OpenField : public ShotField {
public:
    OpenField(float left, float right) : left_(left), right_(right) {}
    float flightLeft() const override { return left_; }
    float flightRight() const override { return right_; }

private:
    float left_, right_;
};

struct ShotOutcome {
    engine::Vec2 direction;
    bool landed = false;    // false: it flew for the whole flight limit without touching anything
    bool voidShot = false;  // landed nowhere: the wall is as it was
    int frames = 0;         // frames of flight before it settled
    int column = 0, row = 0;
    int groupSize = 0;  // the shot's group of its kind, itself included (broken or not)
    bool groupBroke = false;
    bool blasted = false;
    int broken = 0;  // eggs broken by the group or the blast
    int floating = 0;
    int points = 0;  // before any multiplier
    int eggsLeft = 0;
    float lowestY = 0.f;  // centre of the lowest egg left (the shot included), or a large number when none
    std::vector<WallEgg> wall;  // the wall after the shot, in list order (when asked for)
};

class ShotSearch {
public:
    // Aims are unit directions from the slingshot: the game lifts any aim to at least this much upward.
    static constexpr float kMinAimUp = 0.25f;
    static constexpr int kFlightLimit = 900;  // frames (15 s)

    // The rules and field are kept by reference and must outlive the search.
    ShotSearch(const BoardRules& rules, const GridGeometry& grid, const ShotField& field);
    ~ShotSearch();
    ShotSearch(const ShotSearch&) = delete;
    ShotSearch& operator=(const ShotSearch&) = delete;

    // The wall the shots are tried on (it replaces the previous one).
    void setWall(const std::vector<WallEgg>& wall);
    const std::vector<WallEgg>& wall() const { return wall_; }

    // One shot of `kind` from `from` along `direction` (a unit vector). With `keepWall` the outcome carries
    // the wall after it.
    ShotOutcome tryShot(engine::Vec2 from, BallColor kind, engine::Vec2 direction, bool keepWall);

    // `count` aims spread evenly over the range the game allows, left to right (`count` < 2 gives straight up).
    static std::vector<engine::Vec2> spreadAims(int count);
    // The aim of an angle in radians from the right-hand horizontal, lifted into the allowed range.
    static engine::Vec2 aimAt(float radians);
    static float lowestAngle();

private:
    struct Core;
    // The landing of the settled shot on a fresh copy of the wall: its group or blast, the falls, the points.
    void resolve(BallColor kind, const WallEgg& shot, ShotOutcome& out, bool keepWall) const;

    const BoardRules& rules_;
    GridGeometry grid_;
    const ShotField& field_;
    std::vector<WallEgg> wall_;
    std::unique_ptr<Core> flight_;
    // The wall's neighbour relation (eggs by their place in the wall): egg i's neighbours, in list order, are
    // links_[linkStart_[i] .. linkStart_[i + 1]).
    void linkWall() const;
    class SearchEgg;
    mutable bool linked_ = false;
    mutable std::vector<uint32_t> linkStart_, links_;
    // Work space of the landings.
    mutable std::vector<BoardEgg*> around_, group_;
    mutable std::vector<uint32_t> shotLinks_, stack_, fallen_;
    mutable std::vector<char> gone_, seen_, nextToShot_;
    struct Resolved {
        BallColor kind;
        int column, row;
        engine::Vec2 position;
        bool withWall;
        ShotOutcome outcome;
    };
    std::vector<Resolved> resolved_;  // landings of the current wall
};

// The bot's figure of merit for a shot: points first, then falls, then keeping the wall high above
// `dangerY` (the rope), then joining eggs of its kind. Higher is better.
float scoreForPlay(const ShotOutcome& shot, float dangerY, float rowPitch);
