#pragma once
// The slingshot of every board: the frame with its two bands and the hand, Mama beside it with the next egg
// on her back, the aiming arrow, the egg in the slingshot, and the copy of the next egg that stands in the
// slingshot while a shot flies. It aims from touches, lets the shot go and reloads.

#include "board/BallKinds.h"
#include "engine/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class ArrowSprite;
class BallSprite;
class BoardLayer;

class Slingshot {
public:
    explicit Slingshot(BoardLayer& board) : board_(board) {}
    Slingshot(const Slingshot&) = delete;
    Slingshot& operator=(const Slingshot&) = delete;

    // The cluster standing on `bottom` (the top edge of the bottom wall), with the first egg and next egg.
    void build(float bottom);
    // Whether an egg is in the slingshot, at rest (not flying).
    bool isLoaded() const;
    // Pulls the egg towards `touch`; `inputTerm` is how far this touch pulls it sideways (−1..1).
    void aimAt(engine::Vec2 touch, float inputTerm);
    // Lets the egg fly towards `at` and starts the reload.
    void release(engine::Vec2 at);
    void updateRubersAndHand(float pull);
    void animateThenSpawnNewBall();
    void spawnBulletBall();
    // The new egg in the slingshot: the loaded copy's kind and marking, else the next egg's, else red.
    void replaceActiveBall();
    void removeLoadedCopy();
    // The shot is gone without landing (removed by the caller): nothing is in the slingshot until reloaded.
    void forgetShot() { activeBall_ = nullptr; }
    // No copy of the next egg is wanted in the slingshot for the reload under way.
    void cancelCopy() { copyWanted_ = false; }
    // The game is lost: the arrow, the hand, the bands and the eggs disappear; the next egg stops bobbing.
    void hide();
    // An egg of the slingshot at egg scale, added to the board at z-order and tag `z`; null without its picture.
    BallSprite* newEgg(BallColor kind, BallBonus bonus, engine::Vec2 at, int z);

    BallSprite* activeBall() const { return activeBall_; }
    BallSprite* nextBall() const { return nextBall_; }
    BallSprite* loadedCopy() const { return loadedCopy_; }
    ArrowSprite* arrow() const { return arrow_; }
    engine::Sprite* frame() const { return frame_; }
    engine::Sprite* mama() const { return mama_; }
    engine::Vec2 restPoint() const { return restPoint_; }
    engine::Vec2 pivot() const { return pivot_; }

private:
    void startBobbing(engine::Node* node);

    BoardLayer& board_;
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* rubberLeft_ = nullptr;
    engine::Sprite* rubberRight_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Sprite* mama_ = nullptr;
    ArrowSprite* arrow_ = nullptr;
    BallSprite* activeBall_ = nullptr;
    BallSprite* loadedCopy_ = nullptr;
    BallSprite* nextBall_ = nullptr;
    engine::Vec2 restPoint_;  // R
    engine::Vec2 pivot_;      // Q
    engine::Vec2 nextPoint_;  // N
    bool copyWanted_ = false;
};
