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

    virtual int getScore() const { return static_cast<int>(result().shown); }
    void updateScore(int score) { showScore(score); }
    void onGameEnd() { endGame(false); }
    GameLayer* getGameLayer() const;
};
