#pragma once
// The endless board: a tall wall sinks towards the rope, rows are added on top, eggs shake and hatch, a
// flying visitor brings a new colour, and the game ends when the wall has touched the rope for 3 s.

#include "board/BoardLayer.h"
#include "modes/EndlessRules.h"

class Whirley;

class GameLayer : public BoardLayer {
public:
    GameLayer();
    static GameLayer* create();
    const char* getClassName() const override { return "GameLayer"; }

    void updateBalls(float dt);
    void checkThenAddMoreBalls();
    void onGameEnd();
    // The endless board only loses: its ending is the one of the danger countdown run out, with `shown`
    // points.
    bool endNow(bool cleared, double shown) override;

    // The visitor's side of the bargain.
    void setVisitorEgg(BallSprite* egg) { visitorEgg_ = egg; }
    BallSprite* getVisitorEgg() const { return visitorEgg_; }
    // The visitor left the screen, still carrying its egg or not.
    void visitorLeft(bool withEgg);

    bool isWallMoving() const { return wallMoving_; }
    float getWallSpeed() const { return wallSpeed_; }
    float getBaseSpeed() const { return baseSpeed_; }
    int getVisitorsHit() const { return visitorsHit_; }
    const EndlessTimers& timers() const { return timers_; }
    const RopeCountdown& rope() const { return ropeCountdown_; }
    engine::Sprite* getRope() const { return scenery().rope(); }

    static constexpr int kVisitorTag = 44;

protected:
    void initResource() override;
    // The rope's countdown, the visitor and shaking clocks, the combo and the score's count-up.
    bool stepClocks(float step) override;
    // The wall sinks (or rises), then rows are added on top when it has sunk far enough.
    void stepWall(float step) override;
    void spawn9RowBalls();
    void launchVisitor();
    void visitorHitTest();
    void onFirstRelease() override;

private:
    engine::Sprite* finger_ = nullptr;
    bool wallMoving_ = false;
    float baseSpeed_ = 6.5f;
    float wallSpeed_ = 6.5f;
    int fastRow_ = 18;
    int slowRow_ = 11;
    int visitorsHit_ = 0;
    BallSprite* visitorEgg_ = nullptr;  // a child of the visitor
    EndlessTimers timers_;
    RopeCountdown ropeCountdown_;
};
