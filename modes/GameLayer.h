#pragma once
// The endless board: a tall wall sinks towards the rope, rows are added on top, eggs shake and hatch, a
// flying visitor brings a new colour, and the game ends when the wall has touched the rope for 3 s.

#include "board/BoardLayer.h"
#include "modes/EndlessRules.h"

class GameScene;
class Whirley;

class GameLayer : public BoardLayer {
public:
    GameLayer();
    static GameLayer* create();
    bool init() override;
    const char* getClassName() const override { return "GameLayer"; }

    // The scene lets play begin: the frame pass starts.
    void onGameStart() override;
    GameScene* getGameScene() const;

    // The frame pass: always 1/60 s whatever the frame time.
    void update(float dt) override;
    void updateBalls(float dt);
    void checkThenAddMoreBalls();
    void shakeRandomEggs();
    void onGameEnd();

    // The visitor's side of the bargain.
    void setVisitorEgg(BallSprite* egg) { visitorEgg_ = egg; }
    BallSprite* getVisitorEgg() const { return visitorEgg_; }
    // The visitor left the screen, still carrying its egg or not.
    void visitorLeft(bool withEgg);

    bool isWallMoving() const { return wallMoving_; }
    float getWallSpeed() const { return wallSpeed_; }
    float getBaseSpeed() const { return baseSpeed_; }
    int getFastRow() const { return fastRow_; }
    int getSlowRow() const { return slowRow_; }
    int getVisitorsHit() const { return visitorsHit_; }
    const EndlessTimers& timers() const { return timers_; }
    const RopeCountdown& rope() const { return ropeCountdown_; }
    engine::Sprite* getRope() const { return rope_; }

    static constexpr int kVisitorTag = 44;

protected:
    void initResource();
    void spawn9RowBalls();
    void launchVisitor();
    void visitorHitTest();
    void onFirstRelease() override;
    int shownScore() const override;
    void showScore(int score) override;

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
    int shownWithoutScene_ = 0;
};
