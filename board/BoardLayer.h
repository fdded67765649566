#pragma once
// The node side of every board: the slingshot cluster and aiming, the flight, the landing resolution, combos
// and the score counter, on top of the drawing-free BoardCore. Each board (endless, time trial, puzzle,
// fossil) is a subclass that answers the variation points below and runs its own frame pass.

#include <memory>
#include <vector>

#include "board/BoardCore.h"
#include "board/ComboCounter.h"
#include "board/ScoreCounter.h"
#include "engine/Scene.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
class Sprite;
}  // namespace engine

class ArrowSprite;
class BallSprite;
class TankSheet;

class BoardLayer : public engine::Layer {
public:
    // z-orders (= tags) of the furniture; the boards stack it differently.
    struct Layout {
        int arrow = 2;
        int explosion = 3;
        int flyingEgg = 5;
        int slingshot = 38;
        int loadedEgg = 39;
        int rubberLeft = 40;
        int rubberRight = 41;
        int hand = 42;
        int dinosaur = 35;
        int nextEgg = 34;
        int companion = 36;
        int bolt = 43;
        int pointsLabel = 47;
        int badge = 48;
        int flash = 1;
        int background = 1;
        int bottomWall = 46;
        int eggPiles = 37;
        int rope = 31;
        int leftWalls = 32;
        int rightWalls = 33;
    };

    // What a landing did, for the boards' own rules after it.
    struct LandingReport {
        BallSprite* egg = nullptr;
        bool blasted = false;
        bool groupBroke = false;  // three or more of a kind (a blast is not a group)
        int groupSize = 0;
        int floating = 0;
        int total = 0;  // points before the multiplier
    };

    const char* getClassName() const override { return "BoardLayer"; }

    // The scene lets play begin (its frame pass starts).
    virtual void onGameStart() = 0;

    BoardCore& core() { return core_; }
    const BoardCore& core() const { return core_; }
    BallSprite* getActiveBall() const { return activeBall_; }
    BallSprite* getNextBall() const { return nextBall_; }
    BallSprite* getLoadedCopy() const { return loadedCopy_; }
    TankSheet* getCompanion() const { return companion_; }
    ArrowSprite* getArrow() const { return arrow_; }
    engine::Vec2 getRestPoint() const { return restPoint_; }
    engine::Vec2 getPivot() const { return pivot_; }

    bool isStarted() const { return started_; }
    bool isGameEnded() const { return gameEnded_; }
    int getMultiplier() const { return multiplier_; }
    bool isWallRising() const { return wallRising_; }
    bool isDynamiteReady() const { return dynamiteReady_; }
    int getColourCount() const { return colourCount_; }
    void setColourCount(int count) { colourCount_ = count; }
    const ComboCounter& combo() const { return combo_; }
    ScoreCounter& scoreCounter() { return score_; }

    // --- Shooting -------------------------------------------------------------------------------------
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void updateRubersAndHand(float pull);
    void animateThenSpawnNewBall();
    void spawnBulletBall();
    // The new egg in the slingshot: the loaded copy's kind and marking, else the next egg's, else red.
    void replaceActiveBall();

    // --- Landing --------------------------------------------------------------------------------------
    void snapActiveBall();
    void calculateCombo();
    void addScore(int points);
    void resetProcess() { core_.list().resetProcess(); }

protected:
    explicit BoardLayer(std::unique_ptr<BoardRules> rules);

    // Touch listener and visible size; the boards call it first in their creation step.
    bool initBoard();

    // --- Variation points -----------------------------------------------------------------------------
    virtual Layout layout() const { return {}; }
    // Kind and marking of a newly dealt egg.
    virtual BallColor dealKind();
    virtual BallBonus dealBonus();
    // Whether a dealt egg may carry the push-up marking.
    virtual bool dealsPushUp() const { return true; }
    // Horizontal limits of a flying egg.
    virtual float flightLeft() const { return core_.geometry().left; }
    virtual float flightRight() const { return core_.geometry().right; }
    // A board with a ceiling of its own (a frame, a stage's top edge) settles the egg there and returns true.
    virtual bool landOnCeiling(BallSprite& egg) { (void)egg; return false; }
    // A shot that lands nowhere: it is removed and the slingshot reloaded.
    virtual bool isVoidShot(const BallSprite& egg) const { (void)egg; return false; }
    // Whether broken shaking eggs hatch.
    virtual bool hatchesShakingEggs() const { return true; }
    // The danger line's height (centre of the rope).
    virtual float dangerLineY() const;
    // Points won by a landing (before the multiplier); the endless board adds them to the target score.
    virtual void winPoints(int total) { addScore(total * multiplier_); }
    // After the floating eggs and the below-the-line test; after the slingshot is reloaded.
    virtual void afterLandingResolved(const LandingReport& report) { (void)report; }
    virtual void afterReload(const LandingReport& report) { (void)report; }
    // The first release of the game.
    virtual void onFirstRelease();
    // Whether touches are taken at all now.
    virtual bool acceptsInput() const { return true; }
    // Whether a new next egg is dealt after a shot (a stage with nothing left to match deals none).
    virtual bool canDealNextEgg() const { return true; }
    // An egg no longer held falls off the screen and is removed (it has left the board list already).
    virtual void fallFromWall(BallSprite& egg);
    // The scene's shown number.
    virtual int shownScore() const { return 0; }
    virtual void showScore(int score) { (void)score; }

    // --- Shared machinery for the boards --------------------------------------------------------------
    // The furniture around the wall: the background, the bottom wall (returns its top edge, the banner-ad
    // height), the two egg piles standing on it, the rope above it and the four side walls on each side.
    void buildBackground();
    // `extraAdHeight` enlarges the wall (not its place) beyond the banner ad's height.
    float buildBottomWall(float extraAdHeight = 0.f);
    void buildEggPiles(float bottom);
    void buildRope(float bottom);
    void buildSideWalls();
    // Sets the grid's measures from the egg picture (the first rows are laid out with them).
    void measureGrid();
    // Makes `wanted` different eggs of the rows below `belowRow` shake (fewer when there are not enough).
    void shakeEggs(int wanted, float belowRow);
    // The slingshot cluster standing on `bottom` (the top edge of the bottom wall).
    void buildSlingshot(float bottom);
    void buildCompanion(float bottom);
    // A wall egg: scale 1.15, tag 5, appended to the board list. Null (nothing added) without its picture.
    BallSprite* addWallEgg(BallColor kind, engine::Vec2 position, float addition, int z);
    BallSprite* placeWallEgg(BallSprite* egg, engine::Vec2 position, float addition, int z);
    // A stick for each egg whose first neighbour of its own kind has none.
    void giveSticks(const std::vector<BoardEgg*>& eggs);
    // One frame of the flying egg; lands it when it touches the wall.
    void flightStep(float dt);
    // Combo window and score counter, one fixed step.
    void stepComboAndScore(float dt);
    // The game is over: the frame pass and touches stop from now on.
    void markGameEnded() { gameEnded_ = true; }
    // The count-up jumps to the target so every point won is shown.
    void settleScore() { showScore(score_.target()); }
    void pauseTouches();
    void resumeTouches();
    void removeLoadedCopy();
    // --- A cleared board ------------------------------------------------------------------------------
    // Play stops for good (touches paused, music off, the chime) and "Cleared" swells in at `textZ`.
    engine::Sprite* beginClearedEnding(int textZ);

    // --- A lost game ----------------------------------------------------------------------------------
    // The aim, the bands, the hand and every egg of the slingshot disappear.
    void hideSlingshotCluster();
    // Mama and the companion fall down, each with a blinking alert at `alertZ`.
    void showDefeat(int alertZ);
    // What the foot's landing hides (Mama, the companion, the slingshot), with its sound and vibration.
    void footLands();
    // Every wall egg is stamped down onto the bottom wall and breaks there at `brokenZ`.
    void stampEggs(int brokenZ);
    BallSprite* newSlingEgg(BallColor kind, BallBonus bonus, engine::Vec2 at, int z);

    // The visible size and the measures of the board.
    engine::Size visibleSize_;
    float deviceScale_ = 1.f;
    BoardCore core_;
    ComboCounter combo_;
    ScoreCounter score_;

    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    engine::Sprite* slingshot_ = nullptr;
    engine::Sprite* rubberLeft_ = nullptr;
    engine::Sprite* rubberRight_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Sprite* dinosaur_ = nullptr;
    engine::Sprite* rope_ = nullptr;
    engine::Sprite* leftPile_ = nullptr;
    engine::Sprite* rightPile_ = nullptr;
    std::vector<engine::Sprite*> leftWalls_;
    std::vector<engine::Sprite*> rightWalls_;
    engine::Sprite* badge_ = nullptr;
    ArrowSprite* arrow_ = nullptr;
    TankSheet* companion_ = nullptr;
    BallSprite* activeBall_ = nullptr;
    BallSprite* loadedCopy_ = nullptr;
    BallSprite* nextBall_ = nullptr;
    engine::Vec2 restPoint_;  // R
    engine::Vec2 pivot_;      // Q
    engine::Vec2 nextPoint_;  // N

    bool started_ = false;
    bool gameEnded_ = false;
    bool copyWanted_ = false;
    bool wallRising_ = false;
    bool dynamiteReady_ = false;
    int multiplier_ = 1;
    int colourCount_ = 3;

private:
    void blast(BallSprite& dynamite, LandingReport& report, int& base);
    int breakGroup(const std::vector<BoardEgg*>& group, bool& pushUp, int& badge);
    void dropFloating(const std::vector<BoardEgg*>& floating);
    void addExplosion(engine::Vec2 at, float scale);
    void pushWallUp();
    void showMultiplierBadge(int multiplier);
    void dynamiteShake();
    void showPointsLabel(int total, engine::Vec2 at);
    void armDynamite();
    void aimAt(engine::Vec2 touch, float inputTerm);
    void startBobbing(engine::Node* node);
};
