#pragma once
// The furniture around a wall: the background, the bottom wall with the two egg piles on it, the rope (the
// danger line) above them, the side walls, and the companion beside the slingshot.

#include <vector>

namespace engine {
class Sprite;
}

class BoardLayer;
class TankSheet;

class Scenery {
public:
    explicit Scenery(BoardLayer& board) : board_(board) {}
    Scenery(const Scenery&) = delete;
    Scenery& operator=(const Scenery&) = delete;

    void buildBackground();
    // The bottom wall; returns its top edge (the banner-ad height). `extraAdHeight` enlarges the wall (not
    // its place) beyond the ad's height.
    float buildBottomWall(float extraAdHeight = 0.f);
    // The two egg piles standing on `bottom`.
    void buildEggPiles(float bottom);
    // The rope above `bottom`.
    void buildRope(float bottom);
    // Four pieces of wall on each side.
    void buildSideWalls();
    // The companion beside the slingshot, standing on `bottom` (after the slingshot is built).
    void buildCompanion(float bottom);

    // The danger line's height (centre of the rope).
    float dangerLineY() const;
    engine::Sprite* rope() const { return rope_; }
    TankSheet* companion() const { return companion_; }
    engine::Sprite* leftPile() const { return leftPile_; }
    engine::Sprite* rightPile() const { return rightPile_; }
    const std::vector<engine::Sprite*>& leftWalls() const { return leftWalls_; }
    const std::vector<engine::Sprite*>& rightWalls() const { return rightWalls_; }

private:
    BoardLayer& board_;
    engine::Sprite* rope_ = nullptr;
    engine::Sprite* leftPile_ = nullptr;
    engine::Sprite* rightPile_ = nullptr;
    std::vector<engine::Sprite*> leftWalls_;
    std::vector<engine::Sprite*> rightWalls_;
    TankSheet* companion_ = nullptr;
};
