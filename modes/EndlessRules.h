#pragma once
// The endless board's own rules that are numbers and clocks: the wall's speed, the rows added on top, the
// visitor's timing and speed, the shaking eggs' timing and the rope's countdown.

#include <functional>

namespace EndlessRules {

// Wall speed from the lowest row m: 8 × base while m is at or above the fast row, base at or under the
// slow row, unchanged between the two.
float wallSpeed(int lowestRow, int fastRow, int slowRow, float baseSpeed, float currentSpeed);
// Rows from which new rows are no longer needed on top: round(25 × max(1, device scale)).
int topUpRow(float deviceScale);
// Points per second of the visitor after `hits` hits in a row.
float visitorSpeed(int hits);
// Seconds to the next shaking eggs, from a random number: 9.0 .. 18.9.
float nextShakeDelay(int randomNumber);

inline constexpr float kFirstVisitor = 60.f;
inline constexpr float kVisitorPeriod = 70.f;
inline constexpr float kVisitorWarning = 4.f;
inline constexpr float kFirstShake = 9.f;
inline constexpr float kRopeCountdown = 3.f;
inline constexpr float kRisingSpeed = 10.f;
inline constexpr int kAddedRows = 9;

}  // namespace EndlessRules

// The clock of the shaking eggs of a started game: the first eggs shake 9 s in, then every 9.0 .. 18.9 s.
class ShakeClock {
public:
    // Returns true when eggs are due to shake; only then is `draw` called, for the delay to the next time.
    bool step(float dt, const std::function<int()>& draw);
    float left() const { return left_; }

private:
    float left_ = EndlessRules::kFirstShake;
};

// The visitor and shaking clocks of a started endless game, one fixed step at a time.
class EndlessTimers {
public:
    struct Step {
        bool warnVisitor = false;   // the companion announces the visitor
        bool launchVisitor = false;
        bool shakeEggs = false;
    };
    // `draw` gives the random number of the next shake delay; it is called only when a shake is due.
    Step step(float dt, const std::function<int()>& draw);

    float visitorTimer() const { return visitorTimer_; }
    float shakeTimer() const { return shake_.left(); }

private:
    float visitorTimer_ = EndlessRules::kFirstVisitor;
    bool warned_ = false;
    ShakeClock shake_;
};

// The rope's 3 s countdown: it starts when an egg touches the rope and stops when none does.
class RopeCountdown {
public:
    // Returns true when the countdown has just run out this step.
    bool step(float dt);
    // An egg touched the rope this frame; returns true when this starts the countdown.
    bool touched();
    void clear() { pending_ = false; left_ = 0.f; }
    bool pending() const { return pending_; }
    float left() const { return left_; }

private:
    bool pending_ = false;
    float left_ = 0.f;
};
