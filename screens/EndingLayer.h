#pragma once
// The results overlay a game scene lays over its board when a game ends. It settles the final and the best
// score, shows them in the stage-cleared or the game-over layout with the game's statistics, pops in after
// the board's ending, offers the rate popup every twelfth game end, and leads to the next stage, a retry or
// the difficulty screen.

#include <string>

#include "engine/Node.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class EndingLayer : public engine::Node {
public:
    // Tags of the overlay's children (z-order equal) and of the score labels on the content node.
    enum Tag { kDim = 0, kContent = 2, kScoreLabel = 9, kCharacter = 12, kRatePopup = 13 };
    // The game-end count at whose multiples the rate popup is offered.
    static constexpr int kRatePopupEvery = 12;

    static EndingLayer* create(bool stageCleared);
    bool initWithResult(bool stageCleared);
    const char* getClassName() const override { return "EndingLayer"; }
    void onEnter() override;

    static std::string getBestComboNameByIndex(int comboIndex);

    bool isStageCleared() const { return stageCleared_; }
    int getFinalScore() const { return finalScore_; }
    int getBestScore() const { return bestScore_; }

    void nextTouched(engine::Ref* sender);
    void retryTouched(engine::Ref* sender);
    void selectTouched(engine::Ref* sender);
    void rankTouched(engine::Ref* sender);
    void rateTouched(engine::Ref* sender);

private:
    EndingLayer() = default;
    ~EndingLayer() override;
    void settleScores();
    engine::Node* addContentAndFrame();
    engine::MenuItemSprite* button(const char* picture, const char* text, float size,
                                   void (EndingLayer::*handler)(engine::Ref*));
    engine::MenuItemSprite* selectButton();
    engine::Menu* addButtonRow(engine::Node* content, const engine::Rect& frameBox, engine::MenuItemSprite* first,
                               engine::MenuItemSprite* second, engine::MenuItemSprite* third);
    engine::Menu* addLongButton(engine::Node* content, engine::Menu* row, const char* text,
                                void (EndingLayer::*handler)(engine::Ref*));
    engine::Label* scoreLabel(engine::Node* content, const std::string& text, float size);
    void buildStageCleared();
    void buildGameOver();
    // Turns the score label into the statistics text, placed `below` label heights under `top`.
    void showStatistics(engine::Label* score, const std::string& text, float top, float below,
                        const engine::Rect& frameBox);
    void reveal();
    void offerRatePopup();

    bool stageCleared_ = false;
    int finalScore_ = 0;
    int bestScore_ = 0;
    engine::MenuItemSprite* select_ = nullptr;  // a child of the content node
    bool revealed_ = false;                     // the content has started sliding in
};
