/*
 * Builds the gallery as one overlay: backdrop, frame, tabs, a row of buttons and a strip of
 * fragment sprites read from the tile map. The fragments' order in the map is their stage order,
 * so the stored stage number alone decides which show in colour and where the strip scrolls. That
 * number and the chosen difficulty live in GameManager; a tab or the clear button writes there
 * first and then calls updateCurrentDifficulty to redraw. lockDifficutly must follow a successful
 * init, because it swaps the button row and animates a fragment that init has built. Leaving goes
 * through SceneFlow, except for the gallery's own close, which shrinks and removes the overlay.
 */
#include "screens/FossilCollections.h"

#include <algorithm>
#include <cstdlib>

#include "state/GameManager.h"
#include "common/MenuCreator.h"
#include "state/SceneFlow.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TMXTiledMap.h"
#include "screens/BackKey.h"
#include "screens/ScreenKit.h"
#include "state/FossilStages.h"
#include "services/FireBaseManager.h"
#include "services/SoundManager.h"

using namespace ScreenKit;

namespace {

constexpr engine::Color4B kDimmed{0, 0, 0, 161};
constexpr const char* kGallerySound = "SE_Button.mp3";
constexpr float kTabScale = 0.85f;
constexpr float kButtonScale = 1.1f;
constexpr float kFragmentScale = 2.f;
// A fragment stands this far below its map place.
constexpr float kFragmentDrop = 120.f;
// Seconds for one fade of the glow. A pulse is two fades, so three pulses last 3 × 2 × 0.5 = 3
// seconds before the fragment takes its colour.
constexpr float kRevealPulse = 0.5f;
constexpr int kRevealPulses = 3;

void playGallerySound() { SoundManager::getInstance()->playEffect(kGallerySound); }

engine::MenuItemSprite* bottomButton(const char* picture, const char* text, engine::MenuItem::Callback callback) {
    engine::MenuItemSprite* item = frameButton(picture, std::move(callback));
    engine::Label* label = addButtonLabel(item, text, 12);
    // Only captions with a line break get the tighter spacing, such as "CLEAR\nDATA", whose two
    // lines must share one button's height.
    if (std::string(text).find('\n') != std::string::npos) label->setLineSpacing(-4.f);
    // The long continue text is wider than its button in the fonts at hand.
    fitToWidth(label, item->getContentSize().width * 0.92f);
    return item;
}

}  // namespace

// Keeps the order of the map's objects, which callers rely on: entry 0 is the fragment of stage 1,
// entry 1 that of stage 2. Reordering the objects in the map therefore changes which fragment a
// stage wins.
std::vector<FossilStripEntry> readFossilStrip(const engine::TmxMapInfo& map) {
    std::vector<FossilStripEntry> strip;
    const engine::TMXObjectGroup* group = map.getObjectGroup("Fossil");
    if (group == nullptr) return strip;
    for (const engine::Value& value : group->getObjects()) {
        const engine::ValueMap& object = value.asValueMap();
        // Parsed as unsigned because a tile id may use the top bits of its 32, which a signed int
        // could not hold. Text without digits gives 0.
        const auto gid = static_cast<uint32_t>(std::strtoul(engine::valueAt(object, "gid").asString().c_str(), nullptr, 10));
        const engine::ValueMap& tile = map.getPropertiesForGID(gid);
        // An object whose tile names no picture takes no place in the strip, so the fragments
        // after it move up one stage.
        if (tile.find("fileName") == tile.end()) continue;
        strip.push_back({engine::valueAt(tile, "fileName").asString(),
                         {engine::valueAt(object, "x").asFloat(), engine::valueAt(object, "y").asFloat()}});
    }
    return strip;
}

// The position as a share of the width, less one percent so that the view stops slightly before
// it, with the fraction cut off. For x = 500 in a width of 2000 this is 25 − 1 = 24. The result is
// not clamped: x = 0 gives −1. A width of zero or less returns 0 instead of dividing.
int FossilCollections::scrollPercentFor(float x, float innerWidth) {
    if (innerWidth <= 0.f) return 0;
    return static_cast<int>(x / innerWidth * 100.f - 1.f);
}

FossilCollections* FossilCollections::create() {
    auto* node = new FossilCollections();
    return engine::createdOrNull(node, node->init());
}

// The order matters: the tabs and the bottom row are placed from the frame's box, so the frame is
// sized and positioned first, and updateCurrentDifficulty uses the tabs, the continue button and
// the scroll view without null checks, so it runs after all three are built.
bool FossilCollections::init() {
    if (!engine::Node::init()) return false;
    const engine::Size visible = visibleSize();
    setContentSize(visible);
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    swallowAllTouches(this);

    // Three screens wide and high, moved one screen left and down, so that the dimming reaches
    // past the edges even while the overlay is scaled down, as it is when closing.
    engine::LayerColor* backdrop = engine::LayerColor::create(kDimmed, visible.width * 3, visible.height * 3);
    backdrop->setPosition(-visible.width, -visible.height);
    addChild(backdrop, kBackdrop, kBackdrop);

    // If the stretchable frame can't be made, an empty node takes its place, since the tabs, the
    // row and the strip are all laid out from its box. The size is then taken from the plain
    // sprite, because the empty node has none of its own.
    engine::Node* frame = engine::Scale9Sprite::create("popup_frame.png");
    if (frame == nullptr) frame = engine::Node::create();
    const engine::Size plain = frameSprite("popup_frame.png")->getContentSize();
    frame->setContentSize({plain.width * 1.5f, plain.height * 1.75f});
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(frame, kFrame, kFrame);

    buildTabs(frame);
    buildBottomRow(frame);
    buildStrip(frame);
    updateCurrentDifficulty();
    // The back key is the row's close: back to the title under it, or, after a cleared stage, to the title.
    BackKey::onBack(this, [this] {
        engine::MenuItemSprite* close = lockedClose_ != nullptr ? lockedClose_ : close_;
        // A close button already pressed is disabled, so a second back key press during the
        // closing animation does not start it again.
        if (close == nullptr || !close->isEnabled()) return false;
        if (close == lockedClose_) {
            backToSelectTouched(close);
        } else {
            backTouched(close);
        }
        return true;
    });
    return true;
}

void FossilCollections::onEnter() {
    engine::Node::onEnter();
    SystemHelper::FireBaseManager::LogEvent("FossilCollections_Enter");
}

engine::MenuItemSprite* FossilCollections::tab(const char* text, int difficulty) {
    // The choice is written to the game state, not kept in this view, so it also decides which
    // collection clear data resets.
    auto choose = [this, difficulty](engine::Ref*) {
        GameManager::getInstance()->setCurrentDifficulty(static_cast<EndlessMode>(difficulty));
        updateCurrentDifficulty();
    };
    engine::MenuItemSprite* item =
        MenuCreator::createMenuItemSprite("ending_long_btn.png", "ending_long_btn.png", "ending_long_btn.png", choose);
    // The same callback serves the fallback button, so a tab works alike whichever way it was
    // made.
    if (item == nullptr) item = frameButton("ending_long_btn.png", choose);
    addButtonLabel(item, text, 21);
    item->setScale(kTabScale);
    return item;
}

void FossilCollections::buildTabs(engine::Node* frame) {
    strategicTab_ = tab("STRATEGIC", toInt(EndlessMode::Easy));
    panicTab_ = tab("PANIC", toInt(EndlessMode::Normal));
    engine::Menu* tabs = engine::Menu::create(strategicTab_, panicTab_);
    tabs->alignItemsHorizontallyWithPadding(10.f);
    const engine::Rect box = frame->getBoundingBox();
    // The bounding box includes kTabScale, so the distance above the frame follows the tab's size
    // as shown. The row's box below is used the same way, which is why its buttons are scaled
    // before the row is placed.
    tabs->setPosition(box.getMidX(), box.getMaxY() + strategicTab_->getBoundingBox().size.height * 0.6f);
    addChild(tabs, kTabs, kTabs);
}

void FossilCollections::buildBottomRow(engine::Node* frame) {
    close_ = bottomButton("ending_short_btn.png", "CLOSE", [this](engine::Ref* sender) { backTouched(sender); });
    continueButton_ = bottomButton("ending_long_btn.png", "COUNTINUE TO NEXT FRAGMENT",
                                   [this](engine::Ref* sender) { continueTouched(sender); });
    engine::MenuItemSprite* clear =
        bottomButton("ending_short_btn.png", "CLEAR\nDATA", [this](engine::Ref* sender) { clearDataTouched(sender); });
    for (engine::MenuItemSprite* item : {close_, continueButton_, clear}) item->setScale(kButtonScale);
    bottomRow_ = engine::Menu::create(close_, continueButton_, clear);
    bottomRow_->alignItemsHorizontallyWithPadding(5.f);
    const engine::Rect box = frame->getBoundingBox();
    bottomRow_->setPosition(box.getMidX(), box.getMinY() - continueButton_->getBoundingBox().size.height * 0.5f);
    addChild(bottomRow_, kBottomRow, kBottomRow);
}

// Without a map the view still opens, with an inner width of 0 and no fragments; the code that
// colours and scrolls the strip copes with the empty list.
void FossilCollections::buildStrip(engine::Node* frame) {
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(kMapFile);
    if (map != nullptr) addChild(map);

    const engine::Size frameSize = frame->getContentSize();
    scrollView_ = engine::ScrollView::create();
    scrollView_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    scrollView_->setViewSize({frameSize.width * 0.9f, frameSize.height});
    // Tile counts times tile size give pixels; dividing by the content scale factor turns them
    // into points. A map of 100 tiles of 64 pixels at a factor of 2 is 3200 points wide.
    const float mapWidth =
        map != nullptr ? map->getMapSize().width * map->getTileSize().width / engine::Director::getInstance()->getContentScaleFactor()
                       : 0.f;
    scrollView_->setInnerContainerSize({mapWidth, frameSize.height});
    scrollView_->setAnchorPoint({0.5f, 0.5f});
    const engine::Size visible = visibleSize();
    scrollView_->setPosition(visible.width * 0.5f, visible.height * 0.5f);

    if (map != nullptr) {
        for (const FossilStripEntry& entry : readFossilStrip(map->getMapInfo())) {
            engine::Sprite* fragment = frameSprite(entry.picture);
            // lockDifficutly later derives the name of the glow picture from this name, so it must
            // stay the picture's frame name.
            fragment->setName(entry.picture);
            fragment->setScale(kFragmentScale);
            const engine::Size box = fragment->getBoundingBox().size;
            // The box is read after scaling, so it is twice the picture's size. For a corner at
            // (100, 300) and a 40 × 50 picture the box is 80 × 100, and the centre lands at x =
            // 100 + 40 = 140, y = 300 − 120 + 150 = 330.
            fragment->setPosition(entry.corner.x + box.width * 0.5f, entry.corner.y - kFragmentDrop + box.height * 1.5f);
            scrollView_->addChild(fragment);
            // Borrowed pointers: the scroll view owns the sprites, so none may be removed from it
            // while this list is in use.
            fragments_.push_back(fragment);
        }
    }
    addChild(scrollView_, kScrollView, kScrollView);
}

void FossilCollections::updateCurrentDifficulty() {
    GameManager* game = GameManager::getInstance();
    const EndlessMode difficulty = game->getCurrentDifficulty();
    // The tab of the collection on show is disabled, which marks it as chosen and keeps it from
    // being pressed again.
    strategicTab_->setEnabled(difficulty != EndlessMode::Easy);
    panicTab_->setEnabled(difficulty == EndlessMode::Easy);

    const int stage = game->GetCurrentFossilStage(difficulty);
    continueButton_->setVisible(stage < FossilStages::kAllDone);
    // The stored stage is the next one to play, so the fragments numbered below it are won: at
    // stage 3, fragments 1 and 2 are in colour. White leaves a picture's own colours, while black
    // turns it into a silhouette.
    for (size_t k = 1; k <= fragments_.size(); ++k) {
        fragments_[k - 1]->setColor(static_cast<int>(k) < stage ? engine::Color3B::WHITE : engine::Color3B::BLACK);
    }

    int percent = 0;
    // At stage 1 nothing is won and the strip goes to its start. From stage 2 on, the last
    // fragment won is number stage − 1, at index stage − 2.
    if (stage >= 2 && !fragments_.empty()) {
        // The last fragment won, or the strip's last one when the stored stage runs past the strip.
        const size_t last = std::min(static_cast<size_t>(stage - 2), fragments_.size() - 1);
        percent = scrollPercentFor(fragments_[last]->getPositionX(), scrollView_->getInnerContainerSize().width);
    }
    scrollView_->scrollToPercentHorizontal(static_cast<float>(percent), 0.1f, true);
}

void FossilCollections::lockDifficutly(int stage) {
    if (engine::Node* tabs = getChildByTag(kTabs)) tabs->setVisible(false);
    // The row is built once, however often this is called. The gallery's row is hidden and not
    // removed, because updateCurrentDifficulty still uses its continue button.
    if (bottomRow_ != nullptr && lockedRow_ == nullptr) {
        bottomRow_->setVisible(false);
        lockedClose_ = bottomButton("ending_short_btn.png", "CLOSE",
                                    [this](engine::Ref* sender) { backToSelectTouched(sender); });
        lockedContinue_ = bottomButton("ending_long_btn.png", "COUNTINUE TO NEXT FRAGMENT",
                                       [this](engine::Ref* sender) { continueTouched(sender); });
        // The owner scales the whole view to the screen: its buttons stand as large as the title gallery's.
        for (engine::MenuItemSprite* item : {lockedClose_, lockedContinue_}) item->setScale(kButtonScale);
        lockedRow_ = engine::Menu::create(lockedClose_, lockedContinue_);
        lockedRow_->alignItemsHorizontallyWithPadding(10.f);
        lockedRow_->setPosition(bottomRow_->getPosition());
        addChild(lockedRow_, kBottomRow, kBottomRow);
    }
    updateCurrentDifficulty();
    // Every fragment won: there is no next stage to go on to.
    const GameManager* game = GameManager::getInstance();
    // updateCurrentDifficulty sets only the gallery row's continue button, so this row's needs the
    // same test here.
    if (lockedContinue_ != nullptr) {
        lockedContinue_->setVisible(game->GetCurrentFossilStage(game->getCurrentDifficulty()) < FossilStages::kAllDone);
    }

    // A stage of 2 reveals index 0, and with 45 fragments 46 is the highest stage that reveals
    // one. Outside that range the view stays as it is, without a reveal.
    if (stage < 2 || static_cast<size_t>(stage - 1) > fragments_.size()) return;
    engine::Sprite* won = fragments_[static_cast<size_t>(stage - 2)];
    // Must come after updateCurrentDifficulty, which may just have coloured this fragment as won;
    // it goes back to a silhouette until the glow has finished.
    won->setColor(engine::Color3B::BLACK);
    revealGlow_ = frameSprite(FossilStages::glowFrameName(won->getName()));
    revealGlow_->setScale(1.1f);
    const engine::Size size = won->getContentSize();
    revealGlow_->setPosition(size.width * 0.5f, size.height * 0.5f);
    // Drawn behind the fragment as its child, so the fragment's scale applies too: 2 × 1.1 makes
    // the glow 2.2 times its picture's size.
    won->addChild(revealGlow_, -1);
    engine::Sprite* glow = revealGlow_;
    revealGlow_->runAction(engine::Sequence::create(
        engine::Repeat::create(engine::Sequence::create(engine::FadeTo::create(kRevealPulse, 100),
                                                        engine::FadeTo::create(kRevealPulse, 250)),
                               kRevealPulses),
        engine::CallFunc::create([this, won, glow] {
            won->runAction(engine::TintTo::create(kRevealPulse, engine::Color3B::WHITE));
            // Runs before RemoveSelf, so getRevealGlow never returns the removed sprite. The
            // comparison keeps the pointer when a later call has already put a newer glow there.
            if (revealGlow_ == glow) revealGlow_ = nullptr;
        }),
        engine::RemoveSelf::create()));
}

void FossilCollections::continueTouched(engine::Ref* sender) {
    SystemHelper::FireBaseManager::getInstance()->ShowEndingAds();
    playGallerySound();
    disableSender(sender);
    SystemHelper::FireBaseManager::LogEvent("FossilCollections_ContinueTouched");
    SceneFlow::go(SceneChange::GalleryContinue);
}

void FossilCollections::backTouched(engine::Ref* sender) {
    playGallerySound();
    disableSender(sender);
    SystemHelper::FireBaseManager::LogEvent("FossilCollections_BackTouched");
    // Shrinks relative to the present scale, because the owner may have scaled the view: from 1.5
    // it goes to 1.2, not to 0.8.
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, getScaleX() * 0.8f, getScaleY() * 0.8f),
                                       engine::RemoveSelf::create()));
}

void FossilCollections::clearDataTouched(engine::Ref* sender) {
    playGallerySound();
    disableSender(sender);
    SystemHelper::FireBaseManager::LogEvent("FossilCollections_ClearData");
    GameManager* game = GameManager::getInstance();
    // Resets only the collection on show. With stage 1 no fragment counts as won, so the refresh
    // below blackens them all and scrolls to the start.
    game->setCurrentFossilStage(1, game->getCurrentDifficulty());
    updateCurrentDifficulty();
}

void FossilCollections::backToSelectTouched(engine::Ref* sender) {
    SystemHelper::FireBaseManager::getInstance()->ShowTitleAds();
    playGallerySound();
    disableSender(sender);
    SystemHelper::FireBaseManager::LogEvent("FossilCollections_BackTouched");
    SceneFlow::go(SceneChange::GalleryBack);
}
