#pragma once
// The rate popup: a modal panel asking the player to rate the game, with a pulsing rate button and a close
// button that shows up after a moment. Rating clears the game's rate flag, so it is never offered again.

#include "engine/Node.h"

class PopupCreator : public engine::Node {
public:
    static constexpr float kCloseButtonDelay = 1.5f;

    static PopupCreator* createRatePopup();
    bool initRatePopup();
    const char* getClassName() const override { return "PopupCreator"; }

    void rateTouched(engine::Ref* sender);
    void closePopup();

private:
    PopupCreator() = default;
    void playCloseAnimation();
};
