#pragma once
// The time trial's scene: the running clock on the HUD and the rows still to clear in the caption.

#include "modes/BoardScene.h"

class BoardLayer;
class TimeTrialGameLayer;

class TimeTrialGameScene : public BoardScene {
public:
    TimeTrialGameScene() = default;  // for createRef; use createSceneWithoutTitle()
    // With its board; without one (one log line) when the board cannot be built.
    static TimeTrialGameScene* createSceneWithoutTitle();
    static TimeTrialGameScene* createWithBoard(BoardLayer* board);
    using BoardScene::init;  // the plain init stays reachable beside this one
    bool init(BoardLayer* board);
    const char* getClassName() const override { return "TimeTrialGameScene"; }

    // Elapsed seconds.
    virtual float getScore() const { return static_cast<float>(result().shown); }
    void updateScore(float seconds) { showScore(seconds); }
    void updateRowToGo(int rows) { showRowsToGo(rows); }
    void onGameEnd() { endGame(true); }
    TimeTrialGameLayer* getGameLayer() const;

    void showRowsToGo(int rows) override;

private:
    engine::Label* caption_ = nullptr;  // a child of the scene
};
