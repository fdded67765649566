#pragma once
// The target score a board has won and the counter that runs the shown score up to it in small steps.

class ScoreCounter {
public:
    // Adds points to the target and restarts the count-up from `shown` (the number on screen).
    void addScore(int points, int shown);
    // Advances the counter by one step of `dt`; returns the number to show.
    int updateScore(float dt, int shown);
    // The count-up jumps to the target (the end of a game settles it).
    int settle() const { return target_; }

    int target() const { return target_; }
    void setTarget(int target) { target_ = target; }
    int step() const { return step_; }
    void setStep(int step) { step_ = step; }

    static constexpr float kStepInterval = 0.03f;
    static constexpr int kSteps = 19;

private:
    int target_ = 0;
    int step_ = 0;
    float clock_ = 0.f;
};
