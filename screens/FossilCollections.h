#pragma once
// The fossil gallery: a framed, sideways-scrolling strip of the 45 fragments laid out by its tile map, those
// won in colour and the others as black silhouettes. Over the fossil title it offers the two collections on
// tabs, close, continue and clear data; after a cleared stage (`lockDifficutly`) the tabs go, the fragment
// just won pulses with its glow and is revealed, and the buttons lead back to the title or on to the next
// stage. The overlay swallows every touch.

#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
class Menu;
class MenuItemSprite;
class ScrollView;
class Sprite;
class TmxMapInfo;
}  // namespace engine

// The fragments of the gallery's map, in its order: picture and place (map points).
struct FossilStripEntry {
    std::string picture;
    engine::Vec2 corner;
};
// The objects of the map's "Fossil" group whose tile names a picture ("fileName"); none without the group.
std::vector<FossilStripEntry> readFossilStrip(const engine::TmxMapInfo& map);

class FossilCollections : public engine::Node {
public:
    enum Tag { kBackdrop = 0, kFrame = 1, kScrollView = 2, kTabs = 3, kBottomRow = 4 };
    static constexpr const char* kMapFile = "Fossil/Fossil_select.tmx";

    static FossilCollections* create();
    bool init() override;
    const char* getClassName() const override { return "FossilCollections"; }
    void onEnter() override;

    // Shows the collection of the game state's current difficulty.
    void updateCurrentDifficulty();
    // The stage-clear view: no tabs, close (to the title) and continue, and the reveal of fragment stage − 1.
    void lockDifficutly(int stage);

    void continueTouched(engine::Ref* sender);
    void backTouched(engine::Ref* sender);
    void clearDataTouched(engine::Ref* sender);
    void backToSelectTouched(engine::Ref* sender);

    const std::vector<engine::Sprite*>& getFragments() const { return fragments_; }
    engine::ScrollView* getScrollView() const { return scrollView_; }
    engine::MenuItemSprite* getStrategicTab() const { return strategicTab_; }
    engine::MenuItemSprite* getPanicTab() const { return panicTab_; }
    engine::MenuItemSprite* getContinueButton() const { return continueButton_; }
    // The bottom row shown now: the gallery's, or the stage-clear view's once locked.
    engine::Menu* getBottomRow() const { return lockedRow_ != nullptr ? lockedRow_ : bottomRow_; }
    // The stage-clear view's continue item (null before `lockDifficutly`).
    engine::MenuItemSprite* getLockedContinueButton() const { return lockedContinue_; }
    engine::MenuItemSprite* getLockedCloseButton() const { return lockedClose_; }
    // The glow of the fragment being revealed, while it pulses.
    engine::Sprite* getRevealGlow() const { return revealGlow_; }

    // The strip's scroll, in percent, that brings a fragment standing at `x` of an inner container
    // `innerWidth` wide into view.
    static int scrollPercentFor(float x, float innerWidth);

private:
    FossilCollections() = default;
    void buildTabs(engine::Node* frame);
    void buildBottomRow(engine::Node* frame);
    void buildStrip(engine::Node* frame);
    engine::MenuItemSprite* tab(const char* text, int difficulty);

    std::vector<engine::Sprite*> fragments_;
    engine::ScrollView* scrollView_ = nullptr;
    engine::MenuItemSprite* strategicTab_ = nullptr;
    engine::MenuItemSprite* panicTab_ = nullptr;
    engine::MenuItemSprite* close_ = nullptr;
    engine::MenuItemSprite* continueButton_ = nullptr;
    engine::Menu* bottomRow_ = nullptr;
    engine::MenuItemSprite* lockedClose_ = nullptr;
    engine::Menu* lockedRow_ = nullptr;
    engine::MenuItemSprite* lockedContinue_ = nullptr;
    engine::Sprite* revealGlow_ = nullptr;
};
