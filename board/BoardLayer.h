#pragma once
// The node side of every board, on top of the drawing-free BoardCore, in three parts with their own files:
// the Slingshot (aiming, the hand and bands, reloading, the next egg), the Landing (snap, groups, falls,
// bonuses, dynamite, combo and points) and the Scenery (walls, rope, piles, companion). The layer itself
// takes the touches, flies the shot, lays rows of eggs and holds the game's contract with its scene
// (PlayedGame: the shown number and the end).
//
// Each board is a subclass with only its differences, answering these hooks (and BoardRules for the core):
//   initResource         every board: its furniture and its first wall (rows laid, or a stage loaded)
//   stepClocks, stepWall every board: its own clocks (rope, visitor, clock, stomps) and wall movement
//   onGameStart          puzzle, fossil: the stage slides in under its title before play starts
//   layout               time trial, puzzle, fossil: the furniture stacks at other z-orders
//   dealKind             puzzle: the stage's bullet queue, then its colour pool; fossil: the "balls" list
//   dealBonus            puzzle, fossil: their eggs never carry a marking
//   dealsPushUp          time trial: a fixed wall has no push-up eggs
//   canDeal              puzzle, fossil: an empty colour pool deals no next egg
//   flightLeft/Right     puzzle, fossil: the shot bounces off the stage's own side walls
//   landOnCeiling        time trial: the frame at the top; puzzle, fossil: the stage's top edge
//   isVoidShot           puzzle: a shot along a screen edge lands nowhere
//   hatchesShakingEggs   puzzle, fossil: no shaking eggs hatch
//   dropFloatingEgg      fossil: the anchor egg's long fall clears the stage
//   winPoints            time trial: points are shown but counted nowhere
//   afterLandingResolved time trial: the wall's limit and its sinking
//   afterReload          time trial: the clear test; puzzle: the stomp count and the clear test
//   onFirstRelease       endless: the wall starts sinking; puzzle, fossil: the re-index flag
//   acceptsInput         puzzle, fossil: input is off while the stage slides in and during a stomp
// and in BoardRules: holdsComponent (time trial: the frame holds the top row; puzzle: groups held at the top
// row; fossil: at row 21), formsGroup (puzzle: stones never group), landingColumns and indexColumns
// (puzzle, fossil: columns taken down, up to 8/9/10), comboWindow and comboArmsDynamite (puzzle, fossil: 2.5 s
// and no dynamite). Shared helpers serve the rest: layRow, restackByRow, watchDangerLine (the rope's blinking
// and its countdown's start), shakeRandomEggs, and mayAim, the one guard of every touch.
// The ended state (markGameEnded) is one for every board: no frame pass, touch or landing after it.

#include <functional>
#include <memory>
#include <vector>

#include "board/BoardCore.h"
#include "board/Landing.h"
#include "board/Scenery.h"
#include "board/Slingshot.h"
#include "engine/Scene.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
class Sprite;
}  // namespace engine

class ArrowSprite;
class BallSprite;
class PlayedGame;
class TankSheet;

class BoardLayer : public engine::Layer {
public:
    // One frame pass of every board, whatever the frame time.
    static constexpr float kStep = 1.f / 60.f;
    static constexpr float kEggScale = 1.15f;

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
    using LandingReport = Landing::Report;

    const char* getClassName() const override { return "BoardLayer"; }

    // Builds the board: the touch listener, the board's own furniture and wall, and fresh ending figures.
    bool init() override;
    // The scene lets play begin: the frame pass starts (a stage board plays its intro first).
    virtual void onGameStart() { scheduleUpdate(); }
    // The frame pass, one step of kStep whatever the frame time: the board's clocks (which may end the
    // game), its wall, then the flying egg. Nothing once the game has ended.
    void update(float dt) override;
    // The scene that took the board in hands it its game (the board calls nothing else of the scene).
    void attachGame(PlayedGame* game) { game_ = game; }
    // Ends the game at once the way this board ends one, with `shown` as the result (points, or the time
    // trial's seconds): its own ending runs, music, stamp and all, and tells the scene as it always does.
    // `cleared` picks the ending where the board has both. False, doing nothing, for a board without an
    // ending of its own here or once its game is over.
    virtual bool endNow(bool cleared, double shown) {
        (void)cleared;
        (void)shown;
        return false;
    }

    BoardCore& core() { return core_; }
    const BoardCore& core() const { return core_; }
    Slingshot& sling() { return sling_; }
    const Slingshot& sling() const { return sling_; }
    Landing& landing() { return landing_; }
    const Landing& landing() const { return landing_; }
    Scenery& scenery() { return scenery_; }
    const Scenery& scenery() const { return scenery_; }
    engine::Size visibleSize() const { return visibleSize_; }
    float deviceScale() const { return deviceScale_; }

    BallSprite* getActiveBall() const { return sling_.activeBall(); }
    BallSprite* getNextBall() const { return sling_.nextBall(); }
    BallSprite* getLoadedCopy() const { return sling_.loadedCopy(); }
    TankSheet* getCompanion() const { return scenery_.companion(); }
    ArrowSprite* getArrow() const { return sling_.arrow(); }
    engine::Vec2 getRestPoint() const { return sling_.restPoint(); }
    engine::Vec2 getPivot() const { return sling_.pivot(); }
    // What a player (or the bot) sees of the board's flight: its side bounds, and whether a shot may be
    // aimed now.
    float shotLeft() const { return flightLeft(); }
    float shotRight() const { return flightRight(); }
    bool takesAim() const { return mayAim(); }

    bool isStarted() const { return started_; }
    bool isGameEnded() const { return gameEnded_; }
    int getMultiplier() const { return landing_.multiplier(); }
    bool isWallRising() const { return landing_.isWallRising(); }
    bool isDynamiteReady() const { return landing_.isDynamiteReady(); }
    int getColourCount() const { return colourCount_; }
    void setColourCount(int count) { colourCount_ = count; }
    const ComboCounter& combo() const { return landing_.combo(); }
    ScoreCounter& scoreCounter() { return landing_.score(); }

    // --- Shooting -------------------------------------------------------------------------------------
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A touch's screen point in the board's own points (the board is drawn scaled on short screens).
    engine::Vec2 boardPoint(engine::Vec2 screenPoint) const;
    void updateRubersAndHand(float pull) { sling_.updateRubersAndHand(pull); }
    void animateThenSpawnNewBall() { sling_.animateThenSpawnNewBall(); }
    void spawnBulletBall() { sling_.spawnBulletBall(); }
    void replaceActiveBall() { sling_.replaceActiveBall(); }

    // --- Landing --------------------------------------------------------------------------------------
    void snapActiveBall() { landing_.snapActiveBall(); }
    void calculateCombo() { landing_.calculateCombo(); }
    void addScore(int points) { landing_.addScore(points); }
    void resetProcess() { core_.list().resetProcess(); }

protected:
    explicit BoardLayer(std::unique_ptr<BoardRules> rules);

    // --- Hooks (see the top of this file) -------------------------------------------------------------
    // The board's furniture and first eggs.
    virtual void initResource() = 0;
    // The board's clocks for one frame pass; false when they ended the game.
    virtual bool stepClocks(float step) = 0;
    // The wall's own movement for one frame pass.
    virtual void stepWall(float step) = 0;
    virtual Layout layout() const { return {}; }
    virtual BallColor dealKind();
    virtual BallBonus dealBonus();
    virtual bool dealsPushUp() const { return true; }
    virtual bool canDeal() const { return true; }
    virtual float flightLeft() const { return core_.geometry().left; }
    virtual float flightRight() const { return core_.geometry().right; }
    // A board with a ceiling of its own settles the egg there and returns true.
    virtual bool landOnCeiling(BallSprite& egg) { (void)egg; return false; }
    // A shot that lands nowhere: it is removed and the slingshot reloaded.
    virtual bool isVoidShot(const BallSprite& egg) const { (void)egg; return false; }
    virtual bool hatchesShakingEggs() const { return true; }
    // An egg no longer held (already out of the board list) falls off the screen and goes.
    virtual void dropFloatingEgg(BallSprite& egg);
    // Points won by a landing (before the multiplier).
    virtual void winPoints(int total) { landing_.addScore(total * landing_.multiplier()); }
    // After the floating eggs and the below-the-line test; after the slingshot is reloaded.
    virtual void afterLandingResolved(const LandingReport& report) { (void)report; }
    virtual void afterReload(const LandingReport& report) { (void)report; }
    // The first release of the game.
    virtual void onFirstRelease();
    // Whether touches are taken at all now.
    virtual bool acceptsInput() const { return true; }

    // --- Shared machinery for the boards --------------------------------------------------------------
    // Whether the player may aim or shoot now: the game on, input taken, an egg at rest in the slingshot.
    bool mayAim() const;
    // Sets the grid's measures from the egg picture (the first rows are laid out with them).
    void measureGrid();
    // One row of wall eggs at height `y` from the left edge: 9 eggs, or 8 when shifted by half an egg.
    std::vector<BallSprite*> layRow(float y, bool shifted, int z);
    // A wall egg: egg scale, tag 5, appended to the board list. Null (nothing added) without its picture.
    BallSprite* addWallEgg(BallColor kind, engine::Vec2 position, float addition, int z);
    BallSprite* addWallEgg(BallSprite* egg, engine::Vec2 position, float addition, int z);
    // A stick for each egg whose first neighbour of its own kind has none.
    void giveSticks(const std::vector<BoardEgg*>& eggs);
    // Makes 1 .. 4 different eggs of the lower rows shake (fewer when there are not enough).
    void shakeRandomEggs();
    // Every egg drawn over the rows below it: z-order 30 − its row.
    void restackByRow();
    // Eggs whose lower edge is at or below the rope's upper edge start blinking when idle (the line is then
    // taken 3 points higher for the rest of the pass); `onLine` runs for each egg on the line. Returns
    // whether any egg is on it.
    bool watchDangerLine(const std::function<void()>& onLine);
    // One frame of the flying egg; lands it when it touches the wall.
    void flightStep(float dt);
    // The game is over: the frame pass, touches and landings stop from now on.
    void markGameEnded() { gameEnded_ = true; }
    void markStarted() { started_ = true; }
    // The count-up jumps to the target so every point won is shown.
    void settleScore() { showScore(landing_.score().target()); }
    void pauseTouches();
    void resumeTouches();

    // --- The ends of a game (BoardEndings.cpp) ---------------------------------------------------------
    // A cleared board: play stops for good (touches paused, music off, the chime), "Cleared" swells in at
    // `textZ`.
    engine::Sprite* beginClearedEnding(int textZ);
    // A lost game: Mama and the companion fall down, each with a blinking alert at `alertZ`.
    void showDefeat(int alertZ);
    // What the stamping foot's landing hides (Mama, the companion, the slingshot), its sound and vibration.
    void footLands();
    // Every wall egg is stamped down onto the bottom wall and breaks there at `brokenZ`.
    void stampEggs(int brokenZ);

    // --- The game's contract with the scene -----------------------------------------------------------
    // The number the HUD shows (the board's own when no scene holds it).
    int shownScore() const;
    void showScore(double shown);
    void showRowsToGo(int rows);
    // The scene shows the end (nothing without a scene).
    void tellGameEnded(bool cleared);

private:
    friend class Landing;
    friend class Scenery;
    friend class Slingshot;

    engine::Size visibleSize_;
    float deviceScale_ = 1.f;
    BoardCore core_;
    Slingshot sling_;
    Landing landing_;
    Scenery scenery_;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    PlayedGame* game_ = nullptr;
    int shownWithoutGame_ = 0;
    bool started_ = false;
    bool gameEnded_ = false;
    int colourCount_ = 3;
};
