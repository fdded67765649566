#pragma once
// The time trial's board: a fixed wall hangs from a frame at the top and rests on the rope; every egg is to
// be cleared, and the time taken is the result. No rows are added, no visitor comes and the game cannot be
// lost. After a shot the wall sinks until it touches the rope again; a shot that stays below the first row
// lifts it quickly.

#include "board/BoardLayer.h"
#include "modes/EndlessRules.h"

class TimeTrialGameLayer : public BoardLayer {
public:
    TimeTrialGameLayer();
    static TimeTrialGameLayer* create();
    const char* getClassName() const override { return "TimeTrialGameLayer"; }

    // The wall's own movement: rising, or sinking towards the rope.
    void updateBalls(float dt);
    // Ends the game when the board list is empty; returns whether it did.
    bool checkGameClear();
    // The board is cleared: the frame flies off, "Cleared" shows, and the scene shows the results.
    void onGameEnd();
    // The time trial only clears: its clear runs with the clock at `shown` seconds.
    bool endNow(bool cleared, double shown) override;

    float getElapsedTime() const { return elapsed_; }
    bool isRising() const { return rising_; }
    bool isDescending() const { return descending_; }
    int getFirstRow() const { return firstRow_; }
    int getRowLimit() const { return rowLimit_; }
    float getTopRowShift() const { return topRowShift_; }
    int rowsToGo() const;
    engine::Sprite* getTopFrame() const { return topFrame_; }
    engine::Sprite* getRope() const { return scenery().rope(); }
    engine::Sprite* getClearedText() const { return clearedText_; }

protected:
    void initResource() override;
    // The shaking eggs, the combo and the running clock (a cleared board's clock stands still while the
    // cleared sequence plays: no frame pass runs after the end).
    bool stepClocks(float step) override;
    void stepWall(float step) override { updateBalls(step); }
    void spawn9RowBalls();
    Layout layout() const override;
    bool dealsPushUp() const override { return false; }
    bool landOnCeiling(BallSprite& egg) override;
    // Points are shown where the egg landed but counted nowhere.
    void winPoints(int total) override { (void)total; }
    void afterLandingResolved(const LandingReport& report) override;
    void afterReload(const LandingReport& report) override;

    // The frame and every wall egg move by `dy`, the eggs re-indexed.
    void moveWall(float dy);

private:
    engine::Sprite* topFrame_ = nullptr;
    engine::Sprite* clearedText_ = nullptr;
    int firstRow_ = 9;
    int rowLimit_ = 90;
    float topRowShift_ = 0.f;
    float elapsed_ = 0.f;
    bool rising_ = false;
    bool descending_ = false;
    ShakeClock shakeClock_;
};
