/*
 * Builds the difficulty screen in two variants, one for the normal modes and one for the fossil
 * challenge, and starts the chosen game. Both variants go through initCommon and differ only in
 * heading, button table, spacing and menu position. The difficulty handlers meet in
 * chooseDifficulty, which stores the choice in GameManager and then either starts the game through
 * SceneFlow or opens the fossil gallery over this screen. GameManager is the shared state: the
 * mode is read from it when the normal screen is built, and score and level are reset in it on
 * entry.
 */
#include "screens/TitleLayer.h"

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Menu.h"
#include "screens/BackKey.h"
#include "screens/FossilCollections.h"
#include "screens/ScreenKit.h"
#include "state/FossilStages.h"
#include "services/FireBaseManager.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"
#include "state/SceneFlow.h"

using namespace ScreenKit;


namespace {

// The default covers Endless and any mode not listed. Fossil needs no case, as initFossilTitle
// passes its own heading.
const char* modeHeadingFor(GameMode mode) {
    switch (mode) {
        case GameMode::Puzzle: return "STOMP PUZZLE";
        case GameMode::TimeTrial: return "TIME TRIAL";
        default: return "ENDLESS PUZZLE";
    }
}

// Top to bottom.
const TitleLayer::ButtonText kNormalButtons[] = {
    {"btn_easy.png", "EASY", "For beginners! The challenges are kept to a minimum!", &TitleLayer::easyTouched},
    {"btn_normal.png", "NORMAL",
     "At normal difficulty, you will find a good ballance between challenges and score opportunities",
     &TitleLayer::normalTouched},
    {"btn_hard.png", "HARD", "This difficulty level will make you sweat, but your score will soar and soar!",
     &TitleLayer::hardTouched},
};

// Strategic and Panic reuse the easy and normal handlers, so they store EndlessMode::Easy and
// EndlessMode::Normal; the mode in GameManager tells them apart from the endless difficulties.
const TitleLayer::ButtonText kFossilButtons[] = {
    {"btn_Strategic.png", "STRATEGIC",
     "The Strategic mode is a slow, thoughtful version of The Fossil Puzzle that challenge you!",
     &TitleLayer::easyTouched},
    {"btnPanic.png", "PANIC", "The Panic mode is a speedy version of The Fossil Puzzle", &TitleLayer::normalTouched},
    {"btn_Foscil.png", "GALLERY", "Click here to  see your Fossil collections.", &TitleLayer::galleryTouched},
};

}  // namespace

TitleLayer* TitleLayer::create() {
    auto* scene = new TitleLayer();
    return engine::createdOrNull(scene, scene->init());
}

TitleLayer* TitleLayer::createFossilTitle() {
    auto* scene = new TitleLayer();
    return engine::createdOrNull(scene, scene->initFossilTitle());
}

// Reads the mode while building, so it must already be stored in GameManager; a later change does
// not alter the heading.
bool TitleLayer::init() {
    const engine::Size visible = visibleSize();
    return initCommon(modeHeadingFor(GameManager::getInstance()->getGameMode()), kNormalButtons, 3, 0.35f,
                      {visible.width * 0.5f - 10, visible.height * 0.475f});
}

bool TitleLayer::initFossilTitle() {
    // Set before initCommon, which picks the scene's name by it.
    fossil_ = true;
    const engine::Size visible = visibleSize();
    return initCommon("FOSSIL CHALLENGE", kFossilButtons, 3, 0.3f, {visible.width * 0.5f, visible.height * 0.5f});
}

// The count must match the table, as the rows are read by plain index, and must be at least 1
// because the first button is measured for the spacing.
bool TitleLayer::initCommon(const char* modeHeadingText, const ButtonText* buttons, int count, float spacingFactor,
                            engine::Vec2 menuPosition) {
    if (!engine::Scene::init()) return false;
    setName(fossil_ ? "FossilTitle" : "TitleLayer");
    const engine::Size visible = visibleSize();

    engine::Sprite* background = frameSprite("title_bg_new.png");
    background->setPosition(visible.width * 0.5f, visible.height - background->getContentSize().height * 0.5f);
    addChild(background, kBackground, kBackground);

    engine::Sprite* ground = frameSprite("title_bottom.png");
    ground->setPosition(visible.width * 0.5f, ground->getContentSize().height * 0.5f);
    addChild(ground, kGround, kGround);

    auto* menu = engine::Menu::create();
    for (int i = 0; i < count; ++i) menu->addChild(createDifficultyButton(buttons[i]));
    const float firstHeight = menu->getChildren().front()->getBoundingBox().size.height;
    // The gap grows with the uncapped device scale: a first button 80 high with a factor of 0.35
    // gives 28 at scale 1 and 33.6 at 1.2.
    menu->alignItemsVerticallyWithPadding(firstHeight * spacingFactor * RKMachine::getDeviceScale());
    menu->setPosition(menuPosition);
    addChild(menu, kDifficultyMenu, kDifficultyMenu);

    // Comes after the menu has been aligned and positioned, because the back button is placed from
    // the last button's final box.
    addBackButton(menu);
    addHeadings(modeHeadingText);
    swallowAllTouches(this);
    return true;
}

engine::MenuItemSprite* TitleLayer::createDifficultyButton(const ButtonText& text) {
    const engine::Size visible = visibleSize();
    // Copied out of the row so that the lambda holds the member pointer itself and no reference to
    // the parameter.
    auto handler = text.handler;
    engine::MenuItemSprite* button =
        frameButton(text.picture, [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    button->setScale(cappedScale() * 1.15f);
    const engine::Size icon = iconArea();

    engine::Label* title = ttfLabel(text.title, kTitleFont, 19);
    title->setTextColor(kGold);
    title->enableOutline(kDarkBrown, 1);
    // The centre at 0.6 title widths starts the text 0.1 widths past the icon: 10 units for a
    // title 100 wide.
    title->setPosition(icon.width + title->getContentSize().width * 0.6f, icon.height * 0.87f);
    button->addChild(title);

    engine::Label* description = ttfLabel(text.description, kTextFont, 10);
    // The wrap width has to be set before the content size is read below, which then puts the left
    // edge 3 units past the icon.
    description->setDimensions(visible.width * 0.55f, 0);
    description->setPosition(icon.width + description->getContentSize().width * 0.5f + 3, icon.height * 0.35f);
    button->addChild(description);
    return button;
}

void TitleLayer::addBackButton(engine::Menu* menu) {
    engine::MenuItemSprite* back = frameButton("select_back.png", [this](engine::Ref* sender) { backTouched(sender); });
    back->setScale(cappedScale() * 1.5f);
    // Under the last button of the menu, aligned to its left edge.
    const engine::Node* last = menu->getChildren().back();
    // The button's box is in the menu's coordinates; the menu's transform brings it into the
    // screen's, where the back menu is placed.
    const engine::Rect lastBox = menu->getNodeToParentTransform().applyToRect(last->getBoundingBox());
    const engine::Size backSize = back->getBoundingBox().size;
    auto* backMenu = engine::Menu::create(back);
    // The centre lies 1.25 button heights below the last button, which leaves a gap of 0.75
    // heights: 30 units for a back button 40 high.
    backMenu->setPosition(lastBox.getMinX() + backSize.width * 0.5f, lastBox.getMinY() - backSize.height * 1.25f);
    addChild(backMenu, kBackMenu, kBackMenu);
    // The back key is the back button (once: the button is disabled by its first use).
    BackKey::onBack(this, [this, back] {
        // After the first use the key reports itself as not handled, so a second press during the
        // fade does not ask for the scene change again.
        if (!back->isEnabled()) return false;
        // Passing the button as the sender makes backTouched disable it, which is what the test
        // above relies on.
        backTouched(back);
        return true;
    });
}

void TitleLayer::addHeadings(const char* modeHeadingText) {
    addTitleHeadings(this, {"START A NEW GAME", 0, modeHeadingText, 0.6f, "SELECT A DIFFICULTY LEVEL", 0, 0.15f},
                     {kHeading, kMascot, kModeHeading, kSubHeading});
}

void TitleLayer::onEnter() {
    engine::Scene::onEnter();
    SystemHelper::FireBaseManager::LogEvent("EnterTitle");
    SoundManager* sound = SoundManager::getInstance();
    // A title track still playing from the mode selection carries on; otherwise it starts at once,
    // without a delay.
    if (!sound->isPlayingMusic()) sound->playMusic("BGM_Title.mp3");
    // Done on every entry, so a game started from here does not inherit the score or level of the
    // one before.
    GameManager::getInstance()->setCurrentScore(0);
    GameManager::getInstance()->setCurrentLevel(1);
}

void TitleLayer::easyTouched(engine::Ref* sender) {
    SystemHelper::FireBaseManager::LogEvent("TitleScen_Easy");
    disableSender(sender);
    playButtonSound();
    chooseDifficulty(toInt(EndlessMode::Easy), true);
}

void TitleLayer::normalTouched(engine::Ref* sender) {
    SystemHelper::FireBaseManager::LogEvent("TitleScene_Normal");
    disableSender(sender);
    playButtonSound();
    // Easy and normal may lead to the gallery because the fossil buttons share these two handlers;
    // hard passes false, as no fossil button uses it.
    chooseDifficulty(toInt(EndlessMode::Normal), true);
}

void TitleLayer::hardTouched(engine::Ref* sender) {
    SystemHelper::FireBaseManager::LogEvent("TitleScene_Hard");
    disableSender(sender);
    playButtonSound();
    chooseDifficulty(toInt(EndlessMode::Hard), false);
}

void TitleLayer::chooseDifficulty(int difficulty, bool mayOpenGallery) {
    GameManager* game = GameManager::getInstance();
    const auto chosen = static_cast<EndlessMode>(difficulty);
    // Stored before the gallery test, and needed by gotoGameScene, which reads the difficulty back
    // from GameManager.
    game->setCurrentDifficulty(chosen);
    // The stage must be past the last one; a player whose current stage equals kLastStage still
    // gets a game. Outside fossil mode the stage is not even asked for.
    if (mayOpenGallery && game->getGameMode() == GameMode::Fossil &&
        game->GetCurrentFossilStage(chosen) > FossilStages::kLastStage) {
        // Every fragment of that difficulty is won: its button opens the gallery.
        galleryTouched(nullptr);
        return;
    }
    gotoGameScene();
}

void TitleLayer::gotoGameScene() {
    // Ends the actions running on this scene itself before the change is requested.
    stopAllActions();
    SceneFlow::chooseDifficulty(GameManager::getInstance()->getCurrentDifficulty());
}

void TitleLayer::backTouched(engine::Ref* sender) {
    disableSender(sender);
    playButtonSound();
    SceneFlow::go(SceneChange::TitleBack);
}

// Opens the collections over this screen. A null sender means chooseDifficulty called it: the
// button sound has already been played for that tap, so sound and event are skipped.
void TitleLayer::galleryTouched(engine::Ref* sender) {
    if (sender != nullptr) {
        playButtonSound();
        SystemHelper::FireBaseManager::LogEvent("Fossil_Collections");
    }
    engine::Node* gallery = FossilCollections::create();
    // If the gallery cannot be created, the title screen is left as it is.
    if (gallery == nullptr) return;
    const engine::Size visible = visibleSize();
    const float c = cappedScale();
    gallery->setPosition(visible.width * 0.5f, visible.height * 0.52f);
    addChild(gallery, kGallery, kGallery);
    // Starts at nine tenths of the final size and springs to the capped scale in 0.2 s,
    // overshooting slightly through the back easing.
    gallery->setScale(c * 0.9f);
    gallery->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, c)));
}
