#pragma once
// What happens when a shot lands on a board: the egg snaps into the wall, a group of its kind breaks (or
// the dynamite blasts), the eggs no longer held fall, the bonus markings take effect (the wall pushed up,
// the multiplier badge), points are won and shown, the combo counts and the ninth combo arms the dynamite.

#include <vector>

#include "board/ComboCounter.h"
#include "board/ScoreCounter.h"
#include "engine/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class BallSprite;
class BoardEgg;
class BoardLayer;

class Landing {
public:
    // What a landing did, for the boards' own rules after it.
    struct Report {
        BallSprite* egg = nullptr;
        bool blasted = false;
        bool groupBroke = false;  // three or more of a kind (a blast is not a group)
        int groupSize = 0;
        int floating = 0;
        int total = 0;  // points before the multiplier
    };

    explicit Landing(BoardLayer& board);
    Landing(const Landing&) = delete;
    Landing& operator=(const Landing&) = delete;

    // The shot in the slingshot has touched the wall (or a ceiling) and stands where it settled.
    void snapActiveBall();
    void calculateCombo();
    void addScore(int points);
    // Combo window and score count-up, one fixed step.
    void stepComboAndScore(float dt);

    const ComboCounter& combo() const { return combo_; }
    ComboCounter& combo() { return combo_; }
    ScoreCounter& score() { return score_; }
    int multiplier() const { return multiplier_; }
    bool isWallRising() const { return wallRising_; }
    void setWallRising(bool rising) { wallRising_ = rising; }
    bool isDynamiteReady() const { return dynamiteReady_; }
    engine::Sprite* badge() const { return badge_; }

private:
    void blast(BallSprite& dynamite, Report& report, int& base);
    int breakGroup(const std::vector<BoardEgg*>& group, bool& pushUp, int& badge);
    void dropFloating(const std::vector<BoardEgg*>& floating);
    void addExplosion(engine::Vec2 at, float scale);
    void pushWallUp();
    void showMultiplierBadge(int multiplier);
    void dynamiteShake();
    void showPointsLabel(int total, engine::Vec2 at);
    void armDynamite();
    // The node the combo's call waits on, a child of the board made at the first combo: a push-up of the same
    // landing stops the board's own actions, and the call must outlive that (it pauses with the board).
    engine::Node* announcer();

    BoardLayer& board_;
    ComboCounter combo_;
    ScoreCounter score_;
    engine::Sprite* badge_ = nullptr;
    engine::Node* announcer_ = nullptr;  // a child of the board
    int multiplier_ = 1;
    bool wallRising_ = false;
    bool dynamiteReady_ = false;
};
