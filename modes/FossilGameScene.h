#pragma once
// The fossil challenge's scene: as the puzzle's, with the fossil caption; a cleared stage opens the gallery.

#include "modes/BoardScene.h"
#include "state/GameTypes.h"

class BoardLayer;
class FossilGameLayer;

class FossilGameScene : public BoardScene {
public:
    FossilGameScene() = default;  // for createRef; use createSceneWithoutTitle()
    // With the fossil board of the stored stage of the current difficulty.
    static FossilGameScene* createSceneWithoutTitle();
    static FossilGameScene* createWithBoard(BoardLayer* board);
    bool init(BoardLayer* board);
    const char* getClassName() const override { return "FossilGameScene"; }

    virtual int getScore() const { return static_cast<int>(result().shown); }
    void updateScore(int score) { showScore(score); }
    void onGameEnd(bool cleared) { endGame(cleared); }
    FossilGameLayer* getPuzzleGameLayer() const;

    // "STRATEGIC" / "PANIC" in the fossil mode, the difficulty name in any other.
    static std::string captionName(GameMode mode, int difficulty);

    static constexpr int kGalleryTag = 20;

protected:
    // The stage number goes to the leaderboard.
    float leaderboardResult() const override;
    void showResult(bool cleared) override;
};
