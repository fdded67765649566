#pragma once
// The mode selection screen: the hub after the splash, with the four modes as picture buttons, the settings
// button and the privacy-policy link. A mode button writes the mode and moves on to its difficulty screen.

#include "engine/Scene.h"
#include "state/GameTypes.h"

namespace engine {
class MenuItemSprite;
}

class SelectGameMode : public engine::Scene {
public:
    // Tags (z-order equal) of the screen's children.
    enum Tag { kBackground = 0, kGround = 1, kModeMenu = 2, kSettingsMenu = 3, kHeading = 4, kMascot = 5,
               kModeHeading = 6, kSubHeading = 7, kSettingsOverlay = 8 };

    static SelectGameMode* create();
    bool init() override;
    const char* getClassName() const override { return "SelectGameMode"; }
    void onEnter() override;

    void endlessTouched(engine::Ref* sender);
    void puzzleTouched(engine::Ref* sender);
    void timeTrialTouched(engine::Ref* sender);
    void fossilTouched(engine::Ref* sender);
    void settingTouched(engine::Ref* sender);
    void privacyTouched(engine::Ref* sender);

private:
    SelectGameMode() = default;
    engine::MenuItemSprite* createModeButton(const char* picture, const char* title, const char* pitch,
                                             float pitchWidth, void (SelectGameMode::*handler)(engine::Ref*));
    void addModeMenu();
    void addSettingsAndPrivacy();
    void addHeadings();
    // Writes the mode and fades to its difficulty screen.
    void goToSelectDifficulty(GameMode mode);
};
