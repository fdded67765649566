#pragma once
// The stomp puzzle's scene: background, the board shrunk on short screens, score and round caption.

#include "modes/BoardScene.h"

class BoardLayer;
class PuzzleGameLayer;

class PuzzleGameScene : public BoardScene {
public:
    PuzzleGameScene() = default;  // for createRef; use createSceneWithoutTitle()
    // The scene of the current stage (level and difficulty of the game state).
    static PuzzleGameScene* createSceneWithoutTitle();
    static PuzzleGameScene* createWithBoard(BoardLayer* board);
    bool init(BoardLayer* board);
    const char* getClassName() const override { return "PuzzleGameScene"; }

    virtual int getScore() const { return static_cast<int>(result().shown); }
    void updateScore(int score) { showScore(score); }
    void onGameEnd(bool cleared) { endGame(cleared); }
    PuzzleGameLayer* getPuzzleGameLayer() const;

    // The milestone event of the last stage of a difficulty, or null.
    static const char* milestoneEvent(int difficulty, int level);

protected:
    // The milestone of the stage, then the results.
    void showResult(bool cleared) override;
};
