#pragma once
// The endless game's scene: the endless board framed by the HUD.

#include "modes/BoardScene.h"

class GameLayer;

class GameScene : public BoardScene {
public:
    GameScene() = default;  // for createRef; use createSceneWithoutTitle()
    static GameScene* createSceneWithoutTitle();
    bool init() override;
    const char* getClassName() const override { return "GameScene"; }

    virtual int getScore() const { return score_; }
    double getShownScore() const override { return getScore(); }
    void updateScore(int score);
    void onGameEnd();
    GameLayer* getGameLayer() const;

private:
    int score_ = 0;
};
