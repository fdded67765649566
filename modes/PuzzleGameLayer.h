#pragma once
// The stomp puzzle's board: a designed stage is loaded from its tile map, the player is dealt the stage's
// bullet queue and then colours still on the board, Mama stomps the wall one row down every few shots, and
// the stage is cleared when only stones are left, or lost when an egg stays on the danger line for 3 s.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardLayer.h"
#include "modes/EndlessRules.h"
#include "modes/PuzzleRules.h"
#include "modes/PuzzleStage.h"

namespace engine {
class Label;
class ProgressTimer;
class TMXTiledMap;
}  // namespace engine

class LabelBMFontAnimated;
class PuzzleGameLayer : public BoardLayer {
public:
    PuzzleGameLayer();
    static PuzzleGameLayer* create();
    const char* getClassName() const override { return "PuzzleGameLayer"; }

    // The stage intro: the eggs slide in under the stage's caption, then touches are taken.
    void onGameStart() override;
    // Ends the stage at once with `shown` points on the counter: its clear (banner and all) or its loss.
    bool endNow(bool cleared, double shown) override;
    // A holder code ("red", "stone", ...); anything else is red.
    static BallColor getBallColorFromString(const std::string& code) { return ballKindForStageCode(code); }
    // Counts a shot: the shake one shot before the stomp, the stomp, the mood meter.
    virtual void checkFallStep(float delay);
    // The stage is cleared when no egg or only stones are left; returns whether it was.
    bool checkClearStage();
    virtual void stageClear();
    virtual void gameOver();
    // The colour pool from the eggs on the board.
    void checkListCanRandom();

    const std::string& getStageFile() const { return stageFile_; }
    bool isStageLoaded() const { return stageLoaded_; }
    const StagePlay& play() const { return play_; }
    const StompSchedule& stomps() const { return stomps_; }
    const BulletSupply& bullets() const { return bullets_; }
    const RopeCountdown& danger() const { return danger_; }
    bool isReindexing() const { return reindexing_; }
    int getTopRow() const { return rules_->topRow(); }
    float getTopEdge() const { return topEdge_; }
    float getCeilingAddition() const { return ceilingAddition_; }
    float getLeftEdge() const { return leftEdge_; }
    float getRightEdge() const { return rightEdge_; }
    float getWallWidth() const { return wallWidth_; }
    engine::Size getCellSize() const { return cell_; }
    engine::Sprite* getTopFrame() const { return topFrame_; }
    engine::ProgressTimer* getMoodMeter() const { return meter_; }
    engine::Sprite* getMeterHolder() const { return meterHolder_; }
    engine::Label* getStageTitle() const { return stageTitle_; }
    LabelBMFontAnimated* getBanner() const { return banner_; }
    engine::Label* getBonusLabel() const { return bonusLabel_; }
    engine::Sprite* getClearedText() const { return clearedText_; }
    engine::Sprite* getRope() const { return scenery().rope(); }
    engine::Sprite* getSlingshot() const { return sling().frame(); }

    static constexpr int kWallEggZ = 5;
    static constexpr int kTopFrameZ = 32;
    static constexpr int kLeftWallZ = 33;
    static constexpr int kRightWallZ = 34;
    static constexpr int kMeterZ = 46;
    static constexpr int kBannerZ = 53;  // the stage title, the cleared picture and its labels
    static constexpr int kAlertZ = 6;
    static constexpr int kBrokenZ = 50;

protected:
    // A stage board of another mode, on rules of its own (derived from the puzzle's).
    explicit PuzzleGameLayer(std::unique_ptr<PuzzleBoardRules> rules);

    void initResource() override;
    // The count-up, and the danger line's countdown (which may lose the stage).
    bool stepClocks(float step) override;
    // The wall moves only when Mama stomps: re-indexing while it does, the danger line, the stacking.
    void stepWall(float step) override;
    // Loads the stage file: the map, the eggs, the walls, the top frame and the mood meter. False (one log
    // line, nothing built) when the file is missing or unreadable.
    virtual bool getDataFromMaps();

    Layout layout() const override;
    BallColor dealKind() override;
    BallBonus dealBonus() override { return BallMarking::None; }
    bool dealsPushUp() const override { return false; }
    bool canDeal() const override { return !bullets_.pool().empty(); }
    float flightLeft() const override { return leftEdge_ + 0.5f * wallWidth_; }
    float flightRight() const override { return rightEdge_ - 0.5f * wallWidth_; }
    bool landOnCeiling(BallSprite& egg) override;
    bool isVoidShot(const BallSprite& egg) const override;
    bool hatchesShakingEggs() const override { return false; }
    void afterReload(const LandingReport& report) override;
    void onFirstRelease() override;
    bool acceptsInput() const override { return play_.acceptsInput(); }

    // --- Variation points of the stage boards ------------------------------------------------------------
    // Where the stage's furniture stands in the drawing order, and how far the right walls reach out.
    struct StageFurniture {
        int topFrameZ = kTopFrameZ;
        int leftWallZ = kLeftWallZ;
        int rightWallZ = kRightWallZ;
        float rightWallReach = 22.f;
        int brokenZ = kBrokenZ;
    };
    virtual StageFurniture furniture() const { return {}; }
    virtual void buildMoodMeter();
    virtual std::string stageTitleText() const;
    virtual float stageTitleSize() const { return 39.f; }

    // --- Shared by the stage boards -------------------------------------------------------------------
    // The cell size from the egg picture, the map opened and added, the play field narrowed to it and the
    // grid measured; `stage` is what the map holds (empty without it). False without the map.
    bool openStage(PuzzleStage& stage, engine::Size& eggPicture);
    void buildWalls();
    void buildTopFrame();
    // Raises the eggs and the top frame one screen for the intro, input off.
    void liftForIntro();
    // The danger line watched: the countdown started by the first egg on it (its sounds, then `started`);
    // whether an egg is on it.
    bool watchStageDangerLine(const std::function<void()>& started);
    // The wall steps one row down after `delay`, over `seconds`; input comes back and `arrived` runs when the
    // top frame is there.
    void stompWall(float delay, float seconds, std::function<void()> arrived);
    void stopShaking();
    // The cleared-stage ending after the board's own moves: "Cleared", the banner typed in with its bonus
    // text, and after 4 s the scene's results (or gallery).
    void playClearSequence(const std::string& bannerText, const std::string& bonusText);
    // The scene shows the results (every point won on the counter first).
    void endWithScene(bool cleared);

private:
    void showStageTitle();
    void stomp(float delay);
    void showClearBanner(const std::string& bannerText, const std::string& bonusText);

protected:

    PuzzleBoardRules* rules_;  // owned by the core
    std::string stageFile_;
    bool stageLoaded_ = false;
    engine::Size cell_;
    float leftEdge_ = 0.f;
    float rightEdge_ = 0.f;
    float topEdge_ = 0.f;
    float ceilingAddition_ = 0.f;
    float wallWidth_ = 0.f;
    bool reindexing_ = false;
    engine::Vec2 restingPlace_;

    BulletSupply bullets_;
    StompSchedule stomps_;
    StagePlay play_;
    RopeCountdown danger_;

    engine::TMXTiledMap* map_ = nullptr;
    engine::Sprite* topFrame_ = nullptr;
    engine::Sprite* meterHolder_ = nullptr;
    engine::ProgressTimer* meter_ = nullptr;
    engine::Label* stageTitle_ = nullptr;
    engine::Sprite* clearedText_ = nullptr;
    LabelBMFontAnimated* banner_ = nullptr;
    engine::Label* bonusLabel_ = nullptr;
    std::vector<engine::Sprite*> leftWalls_;
    std::vector<engine::Sprite*> rightWalls_;
};
