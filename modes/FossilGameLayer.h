#pragma once
// The fossil challenge's board: a stomp-puzzle stage with a fossil fragment fastened to one anchor egg. The
// stage is cleared when the anchor loses its support and falls (the fragment with it), and lost when an egg
// stays on the danger line for 3 s. Mama's clock replaces the shot count: on strategic she stomps the wall
// one row down every 40 s; on panic the wall creeps down all the time and her clock only warns.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "modes/FossilRules.h"
#include "modes/PuzzleGameLayer.h"

class FossilSprite;

class FossilGameLayer : public PuzzleGameLayer {
public:
    FossilGameLayer();
    static FossilGameLayer* create();
    const char* getClassName() const override { return "FossilGameLayer"; }

    void onGameStart() override;

    // Mama's clock, once the first shot has been made.
    void updateKroneyTimer(float dt);
    // The stomp (strategic only); a shot in flight waits for it.
    void checkFallStep(float delay) override;
    void stageClear() override;
    void gameOver() override;
    // The anchor loses its support at once and falls as it would.
    void cutAnchorLoose();
    // A stage ended at once as the board ends it, with `shown` points: cleared, the anchor is cut loose and
    // falls (the stored stage advances, the gallery reveals the fragment); lost, the wall is stamped flat.
    bool endNow(bool cleared, double shown) override;

    EndlessMode getDifficulty() const { return difficulty_; }
    int getStage() const { return stage_; }
    const FossilClock& clock() const { return clock_; }
    const WallCreep& creep() const { return creep_; }
    const AnchorRelease& anchorRelease() const { return release_; }
    FossilSprite* getFragment() const { return fragment_; }
    BallSprite* getAnchor() const { return anchor_.get(); }
    // The kinds the stage's eggs are drawn from ("balls").
    const std::vector<BallColor>& getStageKinds() const { return stageKinds_; }
    // Mama's low-time balloon while it shows.
    engine::Sprite* getBalloon() const { return balloon_; }

    static constexpr int kFossilEggZ = 31;
    static constexpr int kBalloonZ = 45;
    static constexpr int kClockMeterZ = 56;

protected:
    void initResource() override;
    // As the puzzle's, and Mama's clock once the first shot has been made.
    bool stepClocks(float step) override;
    // The panic creep, the re-indexing while the wall moves, the danger line.
    void stepWall(float step) override;
    bool getDataFromMaps() override;
    Layout layout() const override;
    StageFurniture furniture() const override;
    void buildMoodMeter() override;
    std::string stageTitleText() const override;
    float stageTitleSize() const override { return 36.f; }
    bool isVoidShot(const BallSprite& egg) const override { (void)egg; return false; }
    void afterLandingResolved(const LandingReport& report) override;
    void afterReload(const LandingReport& report) override;
    void onFirstRelease() override;
    void dropFloatingEgg(BallSprite& egg) override;

private:
    void placeFragment(const engine::TmxMapInfo& map);
    // The 18 rows of random eggs above the stage's wall.
    void spawnMoreBalls();
    // A kind from the stage's list, or from the colour pool; red from an empty list.
    BallColor randomKindOf(const std::vector<BallColor>& kinds) const;
    void mamaWarns();
    // The anchor has come free (`how`): play stops, and the fragment falls to the bottom before the clear.
    void freeAnchor(AnchorRelease::How how);

    EndlessMode difficulty_ = EndlessMode::Easy;
    int stage_ = 1;
    FossilClock clock_;
    WallCreep creep_;
    AnchorRelease release_;
    std::vector<BallColor> stageKinds_;
    FossilSprite* fragment_ = nullptr;
    engine::RefPtr<BallSprite> anchor_;  // kept alive even once it leaves the board
    engine::Sprite* balloon_ = nullptr;
    bool clearing_ = false;
};
