/*
 * Prepares the whole results overlay while it is created and reveals it later in steps. Scores are
 * settled first, because either layout prints them; the layout is then built with its content a
 * screen too high and its character hidden. onEnter pops the character in after a delay and then
 * calls reveal, which shows the dim, slides the content down and may add the rate popup. revealed_
 * and select_ carry the state the back key depends on, and the next, retry and select handlers
 * leave through SceneFlow.
 */
#include "screens/EndingLayer.h"

#include <cstdio>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "screens/BackKey.h"
#include "screens/EndingResult.h"
#include "screens/PopupCreator.h"
#include "screens/ScreenKit.h"
#include "services/FireBaseManager.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/PlayedGame.h"
#include "state/RKMachine.h"
#include "state/SceneFlow.h"

using namespace ScreenKit;

namespace {

constexpr uint8_t kDimOpacity = 169;
constexpr float kLongLabelSize = 15.75f;
constexpr float kShortLabelSize = 11.55f;
constexpr float kRateLabelSize = 10.5f;
constexpr float kRowPadding = 10.f;
// How long the board's ending plays before the character pops in.
constexpr float kGameOverDelay = 1.9f;
constexpr float kClearedDelay = 0.69f;
constexpr float kPopSeconds = 0.35f;
constexpr float kSlideSeconds = 0.3f;

// The number the HUD of the running game scene shows: a score, or the time trial's elapsed seconds.
double runningSceneScore() {
    if (const PlayedGame* game = PlayedGame::running()) return game->result().shown;
    engine::log("screens", "results: the running scene is no game scene; counting a score of 0");
    return 0.0;
}

// The buffer holds 47 characters and snprintf cuts off the rest; "Score:" with the longest int
// needs 17.
std::string scoreText(const char* format, int value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

EndingLayer* EndingLayer::create(bool stageCleared) {
    auto* layer = new EndingLayer();
    return engine::createdOrNull(layer, layer->initWithResult(stageCleared));
}

EndingLayer::~EndingLayer() { engine::TextureCache::getInstance()->removeUnusedTextures(); }

std::string EndingLayer::getBestComboNameByIndex(int comboIndex) { return EndingResult::comboName(comboIndex); }

bool EndingLayer::initWithResult(bool stageCleared) {
    if (!engine::Node::init()) return false;
    const engine::Size visible = visibleSize();
    setContentSize(visible);
    setAnchorPoint({0.5f, 0.5f});
    swallowAllTouches(this);

    // Three screens wide and high and shifted back by one, so it overhangs the screen by a full
    // screen on each side. It stays hidden until reveal.
    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), visible.width * 3, visible.height * 3);
    dim->setPosition(-visible.width, -visible.height);
    dim->setVisible(false);
    addChild(dim, kDim, kDim);

    stageCleared_ = stageCleared;
    // Must run before either layout is built and before finalScore_ is passed to the game manager,
    // since both scores are still 0 until then.
    settleScores();
    GameManager* game = GameManager::getInstance();
    if (stageCleared_) {
        SystemHelper::FireBaseManager::LogEvent("Ending_StageCleared");
        // The next puzzle stage starts from it.
        game->setCurrentScore(finalScore_);
        buildStageCleared();
    } else {
        SystemHelper::FireBaseManager::LogEvent("Ending_StageFailed");
        buildGameOver();
        // A lost game carries nothing into the next one.
        game->setCurrentScore(0);
    }
    // The back key is the Select button, once the results have come in (and once: the button is disabled by
    // its first use).
    BackKey::onBack(this, [this] {
        // The rate popup on top answers the key itself, and holds it back while its close button is hidden.
        if (!revealed_ || getChildByTag(kRatePopup) != nullptr) return false;
        if (select_ == nullptr || !select_->isEnabled()) return false;
        // Takes the same path as a touch on the button, so the key also logs the event, asks for
        // the ad and plays the sound.
        selectTouched(select_);
        return true;
    });
    return true;
}

// Reads the stored best, lets EndingResult decide, and writes back only a new record. Mode and
// difficulty are read once, so the best is read from and written to the same slot. In endless mode
// with a best of 500, a score of 620 is stored, while 480 leaves the stored value alone and the
// overlay shows 500 as the best.
void EndingLayer::settleScores() {
    GameManager* game = GameManager::getInstance();
    const GameMode mode = game->getGameMode();
    const EndlessMode difficulty = game->getCurrentDifficulty();
    const EndingResult::Settled settled = EndingResult::settle(mode, stageCleared_, runningSceneScore(),
                                                               game->getBestScoreForMode(mode, difficulty));
    finalScore_ = settled.finalScore;
    bestScore_ = settled.bestScore;
    if (settled.newBest) game->setBestScoreForMode(mode, difficulty, finalScore_);
}

// Returns the frame, whose box the builders use for placing things; they fetch the content node
// itself by its tag. The content is as large as the overlay and comes to rest exactly over it, so
// the frame's box also serves for the character, which is a child of the overlay and not of the
// content.
engine::Node* EndingLayer::addContentAndFrame() {
    const engine::Size visible = visibleSize();
    engine::Node* content = engine::Node::create();
    content->setContentSize(visible);
    content->setAnchorPoint({0.5f, 0.5f});
    // One screen height above its place until it slides in.
    content->setPosition(visible.width * 0.5f, visible.height * 1.5f);
    addChild(content, kContent, kContent);
    engine::Sprite* frame = frameSprite("popup_frame.png");
    frame->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    content->addChild(frame);
    return frame;
}

engine::MenuItemSprite* EndingLayer::button(const char* picture, const char* text, float size,
                                            void (EndingLayer::*handler)(engine::Ref*)) {
    // The lambda keeps a raw pointer to the overlay. The builders hang every button below the
    // overlay, so the buttons belong to its own tree.
    engine::MenuItemSprite* item = frameButton(picture, [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    addButtonLabel(item, text, size);
    return item;
}

engine::Menu* EndingLayer::addButtonRow(engine::Node* content, const engine::Rect& frameBox,
                                        engine::MenuItemSprite* first, engine::MenuItemSprite* second,
                                        engine::MenuItemSprite* third) {
    auto* row = engine::Menu::create(first, second, third);
    row->alignItemsHorizontallyWithPadding(kRowPadding);
    // The height is taken from the third button alone. With the frame's bottom at 100 and a button
    // 40 high, the row's centre is at 100 + 52 = 152.
    row->setPosition(visibleSize().width * 0.5f, frameBox.getMinY() + 1.3f * third->getContentSize().height);
    content->addChild(row);
    return row;
}

// Places the button relative to the row: with the row at 152 and a button 50 high, its centre is
// at 207. The button gets a menu of its own, so the caller can hide it without touching the row.
engine::Menu* EndingLayer::addLongButton(engine::Node* content, engine::Menu* row, const char* text,
                                         void (EndingLayer::*handler)(engine::Ref*)) {
    engine::MenuItemSprite* item = button("ending_long_btn.png", text, kLongLabelSize, handler);
    auto* menu = engine::Menu::create(item);
    menu->setPosition(visibleSize().width * 0.5f, row->getPositionY() + 1.1f * item->getContentSize().height);
    content->addChild(menu);
    return menu;
}

engine::Label* EndingLayer::scoreLabel(engine::Node* content, const std::string& text, float size) {
    engine::Label* label = ttfLabel(text, kTextFont, size);
    // White on the frame's light paper needs an edge to be read, as the statistics have.
    label->enableOutline(engine::Color4B::BLACK, 1);
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    // With the anchor on the left edge, the x position is where the text begins, and longer text
    // grows to the right. showStatistics counts on this when it centres the block.
    label->setAnchorPoint({0.f, 0.5f});
    content->addChild(label, kScoreLabel, kScoreLabel);
    return label;
}

// Also records the button in select_. A layout that made its Select button in another way would
// leave the back key with nothing to press.
engine::MenuItemSprite* EndingLayer::selectButton() {
    select_ = button("ending_short_btn.png", "Select", kShortLabelSize, &EndingLayer::selectTouched);
    return select_;
}

// Lays out the score, the best and a Next Round button first, then rearranges them for the time
// trial, which shows a block of statistics and a retry button instead.
void EndingLayer::buildStageCleared() {
    const engine::Size visible = visibleSize();
    const engine::Rect frameBox = addContentAndFrame()->getBoundingBox();
    engine::Node* content = getChildByTag(kContent);

    engine::Sprite* character = frameSprite("ending_turchy.png");
    // The centre lies three quarters of a width from the frame's left edge, which leaves a gap of
    // a quarter. With the edge at 40 and a width of 80, the picture spans 60 to 140.
    character->setPosition(frameBox.getMinX() + 0.75f * character->getContentSize().width, frameBox.getMidY() + 20);
    character->setVisible(false);
    // Added to the overlay and not to the content, so it pops up in its place and does not slide
    // in with the frame.
    addChild(character, kCharacter, kCharacter);

    engine::Sprite* title = frameSprite("text_Cleared.png");
    title->setPosition(visible.width * 0.5f, frameBox.getMaxY() - title->getContentSize().height);
    content->addChild(title);

    const engine::Rect characterBox = character->getBoundingBox();
    engine::Label* score = scoreLabel(content, scoreText("Score:%d", finalScore_), 21);
    score->setPosition(characterBox.getMaxX() + 9, characterBox.getMidY() + 10);
    engine::Label* best = scoreLabel(content, scoreText("Best:%d", bestScore_), 18.9f);
    best->setPosition(characterBox.getMaxX() + 9,
                      score->getBoundingBox().getMinY() - 0.65f * best->getContentSize().height);

    engine::Menu* row = addButtonRow(content, frameBox, button("ending_short_btn.png", "Rank", kShortLabelSize,
                                                               &EndingLayer::rankTouched),
                                     selectButton(),
                                     button("ending_short_btn.png", "Rate Us", kRateLabelSize, &EndingLayer::rateTouched));
    engine::Menu* next = addLongButton(content, row, "Next Round", &EndingLayer::nextTouched);

    if (GameManager::getInstance()->getGameMode() != GameMode::TimeTrial) return;
    best->setVisible(false);
    score->setScale(0.85f);
    GameManager* game = GameManager::getInstance();
    // Game seconds and whacked count stay at their defaults, because timeTrialClearText does not
    // read them; in this mode finalScore is the elapsed time.
    EndingResult::Statistics stats;
    stats.bestCombo = game->getBestComboName();
    stats.babiesHatched = game->getBabiesHatched();
    stats.finalScore = finalScore_;
    stats.bestScore = bestScore_;
    // Scaled before it is placed, because the next line measures the scaled box to set its left
    // edge flush with the frame's. onEnter later pops the character up to this same scale.
    character->setScale(character->getScale() * 0.75f);
    character->setPosition(frameBox.getMinX() + 0.5f * character->getBoundingBox().size.width, frameBox.getMaxY());
    showStatistics(score, EndingResult::timeTrialClearText(stats), title->getBoundingBox().getMinY(), 0.6f, frameBox);
    // The retry button is placed by the same sum as Next Round and takes over its spot, so the
    // first one has to be hidden.
    next->setVisible(false);
    addLongButton(content, row, "Retry This Puzzle", &EndingLayer::retryTouched);
}

// The time trial keeps the separate score and best labels. In the other modes the best label is
// hidden and the score label becomes the statistics block, which contains the best itself.
void EndingLayer::buildGameOver() {
    const engine::Size visible = visibleSize();
    const engine::Rect frameBox = addContentAndFrame()->getBoundingBox();
    engine::Node* content = getChildByTag(kContent);

    engine::Sprite* character = frameSprite("ending_turchy.png");
    character->setPosition(frameBox.getMinX() + 0.75f * character->getContentSize().width, frameBox.getMidY() + 12);
    character->setVisible(false);
    addChild(character, kCharacter, kCharacter);

    const engine::Rect characterBox = character->getBoundingBox();
    engine::Label* score = scoreLabel(content, scoreText("Score:%d", finalScore_), 17.85f);
    score->setPosition(characterBox.getMaxX() + 9, characterBox.getMidY() + 25);
    engine::Label* best = scoreLabel(content, scoreText("Best:%d", bestScore_), 18.9f);
    best->setScale(0.9f);
    best->setPosition(characterBox.getMaxX() + 9, characterBox.getMidY());

    engine::Menu* row = addButtonRow(content, frameBox, button("ending_short_btn.png", "RateUs", kShortLabelSize,
                                                               &EndingLayer::rateTouched),
                                     selectButton(),
                                     button("ending_short_btn.png", "Ranking", kShortLabelSize, &EndingLayer::rankTouched));
    addLongButton(content, row, "Retry This Puzzle", &EndingLayer::retryTouched);

    engine::Sprite* title = frameSprite("ending_gameover_text.png");
    // The title stands above the frame: for one 60 high, the centre is 33 over the frame's top
    // edge, which leaves a gap of 3.
    title->setPosition(visible.width * 0.5f, frameBox.getMaxY() + 0.55f * title->getContentSize().height);
    content->addChild(title);

    GameManager* game = GameManager::getInstance();
    const GameMode mode = game->getGameMode();
    if (mode == GameMode::TimeTrial) return;
    best->setVisible(false);
    EndingResult::Statistics stats;
    // Taken while the overlay is being built, so the wait before the character pops in does not
    // count as playing time.
    stats.gameSeconds = EndingResult::gameSeconds(game->getGameTime(), RKMachine::getRealTime());
    stats.bestCombo = game->getBestComboName();
    stats.babiesHatched = game->getBabiesHatched();
    stats.whirlyWhacked = game->getWhirleyWatched();
    stats.finalScore = finalScore_;
    stats.bestScore = bestScore_;
    character->setPosition(frameBox.getMinX() + 0.5f * character->getBoundingBox().size.width, frameBox.getMaxY());
    // The endless text has six lines and the others have four, so the factors 0.8 and 1.2 bring
    // both blocks to about the same centre: at 25 points a line, 0.8 × 150 and 1.2 × 100 are both
    // 120 below the top.
    showStatistics(score, EndingResult::gameOverText(mode, stats), frameBox.getMaxY(),
                   mode == GameMode::Endless ? 0.8f : 1.2f, frameBox);
}

void EndingLayer::showStatistics(engine::Label* score, const std::string& text, float top, float below,
                                 const engine::Rect& frameBox) {
    score->enableOutline(engine::Color4B::BLACK, 1);
    score->setLineHeight(score->getLineHeight() * 0.81f);
    // The text and line height must be set before the box is measured, since the position depends
    // on the size of the finished block.
    score->setString(text);
    const engine::Size size = score->getBoundingBox().size;
    // The label is anchored at the middle of its left edge. A block 200 wide in a frame centred on
    // 240 starts at x 140; with top 400, below 0.6 and a height of 120 its centre is at 328, so
    // its upper edge is 12 under top.
    score->setPosition(frameBox.getMidX() - 0.5f * size.width, top - below * size.height);
}

void EndingLayer::onEnter() {
    engine::Node::onEnter();
    // Counted here, before the reveal, so that offerRatePopup sees a number that includes this
    // game.
    GameManager::getInstance()->IncreaseGameEndTimes();
    SystemHelper::FireBaseManager::LogEvent("Ending_Enter");
    engine::Node* character = getChildByTag(kCharacter);
    // The character's action is what calls reveal. Without a character the content stays off
    // screen and the back key is not answered.
    if (character == nullptr) return;
    // The layout's scale is kept before it is set to 0, because it is the target of the pop.
    const float scale = character->getScale();
    character->setVisible(true);
    character->setScale(0);
    // The reveal comes 0.69 + 0.35 = 1.04 seconds after entering for a cleared stage and 1.9 +
    // 0.35 = 2.25 seconds after a lost one.
    character->runAction(engine::Sequence::create(
        engine::DelayTime::create(stageCleared_ ? kClearedDelay : kGameOverDelay),
        engine::ScaleTo::create(kPopSeconds, scale), engine::CallFunc::create([this] { reveal(); })));
}

void EndingLayer::reveal() {
    revealed_ = true;
    SoundManager* sound = SoundManager::getInstance();
    // Stopping comes first; the other way round it would cut off the game-over sound as well.
    sound->stopEffect();
    if (!stageCleared_) sound->playEffect("SE_Gameover.mp3");
    if (engine::Node* dim = getChildByTag(kDim)) dim->setVisible(true);
    if (engine::Node* content = getChildByTag(kContent)) {
        // The move is relative: on a screen 480 high, the content goes from 720 down by 480 to its
        // centre at 240. Running it twice would carry the content off the bottom.
        content->runAction(
            engine::EaseSineOut::create(engine::MoveBy::create(kSlideSeconds, {0, -visibleSize().height})));
    }
    offerRatePopup();
}

void EndingLayer::offerRatePopup() {
    GameManager* game = GameManager::getInstance();
    // The remainder is tested first, so ShouldShowRatePopup is asked only at game ends 12, 24, 36
    // and so on.
    if (game->GetGameEndTimes() % kRatePopupEvery != 0 || !game->ShouldShowRatePopup()) return;
    PopupCreator* popup = PopupCreator::createRatePopup();
    if (popup == nullptr) return;
    const engine::Size visible = visibleSize();
    // Its own size on screen, whatever the overlay's scale.
    const float scale = getScale() != 0.f ? popup->getScale() / getScale() : popup->getScale();
    // In an overlay scaled to 0.5, a popup of scale 1 gets 2, and the two multiply back to 1. An
    // overlay scale of 0 skips the division.
    popup->setScale(scale);
    popup->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(popup, kRatePopup, kRatePopup);
    // Starts at nine tenths and grows to full size; the back ease overshoots a little before it
    // settles.
    popup->setScale(scale * 0.9f);
    popup->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, scale)));
}

void EndingLayer::nextTouched(engine::Ref* sender) {
    // Disabled before anything else, so a second tap does not ask for another ad and another scene
    // change.
    disableSender(sender);
    SystemHelper::FireBaseManager::getInstance()->ShowEndingAds();
    SystemHelper::FireBaseManager::LogEvent("Ending_NextTouched");
    playButtonSound();
    // Raises the level; only the puzzle and fossil modes have a next stage to go to.
    SceneFlow::go(SceneChange::EndingNext);
}

void EndingLayer::retryTouched(engine::Ref* sender) {
    disableSender(sender);
    SystemHelper::FireBaseManager::getInstance()->ShowEndingAds();
    SystemHelper::FireBaseManager::LogEvent("Ending_RetryTouched");
    playButtonSound();
    SceneFlow::go(SceneChange::EndingRetry);
}

void EndingLayer::selectTouched(engine::Ref* sender) {
    // This also ends the back key's part, since its handler checks whether the button is enabled.
    disableSender(sender);
    SystemHelper::FireBaseManager::LogEvent("Ending_BackToSelect");
    SystemHelper::FireBaseManager::getInstance()->ShowTitleAds();
    playButtonSound();
    SceneFlow::go(SceneChange::EndingBack);
}

// The overlay stays open behind the leaderboard, so the button is not disabled and can be used
// again. rateTouched works the same way.
void EndingLayer::rankTouched(engine::Ref*) {
    SystemHelper::FireBaseManager::LogEvent("Ending_RankTouched");
    playButtonSound();
    SystemHelper::SocialManager::showLeaderBoardService();
}

void EndingLayer::rateTouched(engine::Ref*) {
    SystemHelper::FireBaseManager::LogEvent("Ending_RateTouched");
    playButtonSound();
    SystemHelper::SocialManager::showNativeReview();
}
