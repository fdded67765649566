#pragma once
// The frame the four game scenes share: the board layer at tag 2, the HUD pause button with the running
// number on it at the top left, the caption at the top right, pausing and resuming the whole game, and the
// overlays laid over the board at the end. The scenes differ in the numbers and texts of HudStyle.

#include <string>

#include "engine/Scene.h"
#include "screens/ScoredScene.h"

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
};

class BoardScene : public engine::Scene, public ScoredScene {
public:
    static constexpr int kBoardTag = 2;
    // The notice that stands in for a board not built yet.
    static constexpr int kMissingBoardTag = 3;

    virtual float getTimer() const { return timer_; }
    virtual void setTimer(float timer) { timer_ = timer; }

    void onEnter() override;
    void pauseGame();
    void resumeGame();

    engine::Node* getEndingLayer() const;
    engine::Node* getBoardNode() const { return getChildByTag(kBoardTag); }
    engine::Label* getScoreLabel() const;
    engine::Label* getCaptionLabel() const;
    const HudStyle& style() const { return style_; }

    // "Normal" for 1, "Hard" for 2, "Easy" for anything else.
    static std::string difficultyName(int difficulty);

protected:
    // Builds the frame around `board` (null: a board not built yet, the frame still stands).
    bool initFrame(engine::Node* board, const HudStyle& style, const std::string& caption);
    // Lays the results overlay over the board.
    void showEnding(bool cleared, float scale);
    // The board is told that play may begin (nothing when the scene stands without its board).
    void startBoard();
    void setScoreText(const std::string& text);

    float timer_ = 0.f;

private:
    HudStyle style_;
};
