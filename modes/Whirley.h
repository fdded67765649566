#pragma once
// The flying visitor of the endless board: it carries an egg of the next colour not yet dealt across the
// board, bouncing between the side limits as it climbs. If it gets away with its egg, that colour joins the
// game; a hit egg breaks its egg and makes it fly off twice as fast.

#include "engine/Sprite.h"

class BallSprite;
class GameLayer;

class Whirley : public engine::Sprite {
public:
    Whirley() = default;  // for createRef; use create()
    static Whirley* create();
    bool init() override;
    const char* getClassName() const override { return "Whirley"; }

    // Creates the carried egg of `kind` as its own child and tells the board about it.
    void setGameLayer(GameLayer* board, int kind);
    // Limits, and the speed from the hits in a row: 135 + 75 × hits while below 350 more, else 485.
    void startFly(float left, float right, int hits);
    // A shot hit the carried egg: it goes, the visitor doubles its speed.
    void hit();
    void update(float dt) override;

    BallSprite* getEgg() const { return egg_; }
    float getSpeed() const { return speed_; }
    int getDirection() const { return direction_; }

    static constexpr int kEggTag = 9;

private:
    void animate(int first, int last);

    GameLayer* board_ = nullptr;  // the board is the visitor's parent
    BallSprite* egg_ = nullptr;   // child
    float left_ = 0.f, right_ = 0.f;
    float speed_ = 0.f;
    int direction_ = 1;
};
