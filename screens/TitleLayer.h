#pragma once
// The difficulty screen between the mode selection and play. The normal form offers easy, normal and hard;
// the fossil form offers strategic and panic and a button that opens the fossil collection over the screen.
// A difficulty starts the game scene of the current mode; the back button returns to the mode selection.

#include "engine/Scene.h"

namespace engine {
class Menu;
class MenuItemSprite;
}

class TitleLayer : public engine::Scene {
public:
    // Tags (z-order equal) of the screen's children.
    enum Tag { kBackground = 0, kGround = 1, kDifficultyMenu = 3, kBackMenu = 4, kHeading = 5, kSubHeading = 6,
               kModeHeading = 7, kMascot = 8, kGallery = 9 };

    // The normal form (endless, puzzle and time trial).
    static TitleLayer* create();
    // The fossil form.
    static TitleLayer* createFossilTitle();
    bool init() override;
    bool initFossilTitle();
    const char* getClassName() const override { return "TitleLayer"; }
    void onEnter() override;

    bool isFossilTitle() const { return fossil_; }

    void easyTouched(engine::Ref* sender);
    void normalTouched(engine::Ref* sender);
    void hardTouched(engine::Ref* sender);
    void backTouched(engine::Ref* sender);
    // With a sender (the gallery button) it plays the button sound and logs; without one (a difficulty whose
    // stages are all done) it only opens the gallery.
    void galleryTouched(engine::Ref* sender);

    // One button of the menu: picture, title, description and handler.
    struct ButtonText {
        const char* picture;
        const char* title;
        const char* description;
        void (TitleLayer::*handler)(engine::Ref*);
    };

private:
    TitleLayer() = default;
    bool initCommon(const char* modeHeadingText, const ButtonText* buttons, int count, float spacingFactor,
                    engine::Vec2 menuPosition);
    engine::MenuItemSprite* createDifficultyButton(const ButtonText& text);
    void addBackButton(engine::Menu* menu);
    void addHeadings(const char* modeHeadingText);
    // A difficulty button's steps after its event and sound.
    void chooseDifficulty(int difficulty, bool mayOpenGallery);
    void gotoGameScene();

    bool fossil_ = false;
};
