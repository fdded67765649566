#pragma once
// The frame the four game scenes share: the board layer at tag 2, the HUD pause button with the running
// number on it at the top left, the caption at the top right, pausing and resuming the whole game, and the
// overlays laid over the board at the end. The frame owns the game's result and is the contract its board,
// the results overlay and end-game reach it through (PlayedGame). The scenes differ in the numbers and texts
// of HudStyle, and in the leaderboard result and the ending they show.

#include <string>

#include "engine/Scene.h"
#include "state/PlayedGame.h"

namespace engine {
class Label;
class Menu;
class EventListenerCustom;
}  // namespace engine

class BoardLayer;

struct HudStyle {
    int backgroundTag = 0;  // 0: the board draws its own background
    int menuTag = 4;
    int scoreTag = 5;
    int captionTag = 6;
    int endingTag = 9;
    int pauseTag = 10;
    float scoreOffset = 0.18f;  // × the button's width, from the menu's x
    const char* captionFont = "iCiel Brush Up.ttf";
    float captionSpacing = -12.f;
    float captionXFactor = 0.55f;  // x = W − factor × the caption's width
    float captionYOffset = 0.f;
    bool scaledBoard = false;  // the puzzle and fossil boards shrink on short screens
    const char* enterEvent = nullptr;
    const char* endEvent = nullptr;
    // How a game of the mode can end: the endless board only loses, the time trial only clears.
    enum class Endings { Either, LostOnly, ClearedOnly };
    Endings endings = Endings::Either;
    bool clock = false;  // the HUD number is seconds, shown as a clock; else whole points
    bool endingFollowsDevice = true;  // the results overlay at 1.5 × min(device scale, 1); else at 1.5

    // The stage boards' frame (puzzle and fossil): a background of its own, a shrunk board, other tags.
    static HudStyle forStages();
};

class BoardScene : public engine::Scene, public PlayedGame {
public:
    static constexpr int kBoardTag = 2;
    // The notice that stands in for a board not built yet.
    static constexpr int kMissingBoardTag = 3;

    virtual float getTimer() const { return timer_; }
    virtual void setTimer(float timer) { timer_ = timer; }

    void onEnter() override;
    void pauseGame();
    void resumeGame();
    // Whether the pause button and the pause key open the pause overlay now: not once the game is decided
    // (its ending or results showing), nor while the overlay is open.
    bool canPause() const;

    engine::Node* getEndingLayer() const;
    engine::Node* getBoardNode() const { return getChildByTag(kBoardTag); }
    engine::Label* getScoreLabel() const;
    engine::Label* getCaptionLabel() const;
    const HudStyle& style() const { return style_; }

    // "Normal" for 1, "Hard" for 2, "Easy" for anything else.
    static std::string difficultyName(int difficulty);
    // "%02d:%02d" of the whole seconds.
    static std::string clockText(float seconds);

    // --- The game's result ---------------------------------------------------------------------------
    const GameResult& result() const override { return result_; }
    void showScore(double shown) override;
    // Logs the mode's end event, submits the leaderboard result and shows the ending.
    void endGame(bool cleared) override;
    void showRowsToGo(int rows) override { (void)rows; }

protected:
    // Builds the frame around `board` (null: a board not built yet, the frame still stands) and hands the
    // board this game.
    bool initFrame(BoardLayer* board, const HudStyle& style, const std::string& caption);
    // What the leaderboard is given: the HUD's number in whole units.
    virtual float leaderboardResult() const;
    // What the end shows: the results overlay.
    virtual void showResult(bool cleared);
    // Lays the results overlay over the board.
    void showEnding(bool cleared);
    // The board is told that play may begin (nothing when the scene stands without its board).
    void startBoard();
    void setScoreText(const std::string& text);
    const engine::Node* sceneNode() const override { return this; }

    float timer_ = 0.f;

private:
    HudStyle style_;
    GameResult result_;
    BoardLayer* board_ = nullptr;  // a child of the scene
    float scoreRoom_ = 0.f;        // how wide the number may be, in points, to stay inside the button's box
};
