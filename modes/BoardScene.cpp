/*
 * Puts a board into a scene with its background, pause button, score and caption, and lays the
 * pause and ending overlays over it. initFrame builds the parts from a HudStyle and the other
 * methods find them again by the style's tags, so it has to run first. Entering the scene starts
 * the board, showScore keeps the latest figure in result_, and endGame submits that figure and
 * shows the ending. Whether an overlay is open is read from the scene's children rather than from
 * a flag of its own.
 */
#include "modes/BoardScene.h"

#include <algorithm>
#include <cstdio>

#include "board/BoardLayer.h"
#include "board/NodeKit.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "modes/KeyboardAim.h"
#include "screens/BackKey.h"
#include "screens/EndingLayer.h"
#include "screens/PauseLayer.h"
#include "screens/ScreenKit.h"
#include "services/FireBaseManager.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"

namespace {
const engine::Color4B kOutline(47, 32, 0, 255);
// Where the number's box inside the pause button begins, × the button's width from its left edge.
constexpr float kScoreBoxInset = 0.07f;

// The HUD's pause button: "TextHUD.png" as normal picture and, greyed, as pressed picture. A tap while
// `answers` says no is none (no sound either).
engine::MenuItemSprite* makePauseButton(std::function<bool()> answers, std::function<void()> pressed) {
    return ScreenKit::frameButton("TextHUD.png", [answers, pressed](engine::Ref*) {
        if (!answers()) return;
        NodeKit::playEffect("SE_Button_1.mp3");
        pressed();
    });
}
}  // namespace

std::string BoardScene::difficultyName(int difficulty) {
    switch (difficulty) {
        case 1: return "Normal";
        case 2: return "Hard";
        default: return "Easy";
    }
}

// Sets the tags and the board scaling; the other fields keep the defaults of HudStyle.
HudStyle HudStyle::forStages() {
    HudStyle style;
    style.backgroundTag = 1;
    style.menuTag = 16;
    style.scoreTag = 17;
    style.captionTag = 5;
    style.endingTag = 20;
    style.pauseTag = 22;
    style.scaledBoard = true;
    return style;
}

std::string BoardScene::clockText(float seconds) {
    // The fraction is cut off and minutes do not roll over into hours: 125.9 gives 02:05, 3725
    // gives 62:05.
    const int t = static_cast<int>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t - 60 * (t / 60));
    return text;
}

// A null `board` is allowed and puts a notice in its place. A label that cannot be created is
// skipped, so the getters below may return null.
bool BoardScene::initFrame(BoardLayer* board, const HudStyle& style, const std::string& caption) {
    style_ = style;
    result_ = GameResult{};
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const float deviceScale = RKMachine::getDeviceScale();
    // Capped at 1: a small device scale shrinks the parts, a large one never enlarges them.
    const float shrink = std::min(deviceScale, 1.f);

    auto* resume = engine::EventListenerCustom::create(PauseLayer::kResumeEvent, [this](engine::EventCustom*) {
        resumeGame();
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(resume, this);
    timer_ = 0.f;

    if (style.backgroundTag != 0) {
        engine::Sprite* background = NodeKit::frameSprite("bg.png");
        background->setPosition(0.5f * W, 0.5f * background->getContentSize().height);
        addChild(background, style.backgroundTag, style.backgroundTag);
    }
    if (board != nullptr) {
        if (style.scaledBoard) {
            board->setScale(shrink);
            // Centred at full size and lower when shrunk: with a shrink of 0.8 the position is 0.5
            // H - 0.5 H * 0.2 * 0.8 = 0.42 H.
            board->setPosition(0.5f * W, 0.5f * H - 0.5f * H * (1.f - shrink) * shrink);
        }
        addChild(board, kBoardTag, kBoardTag);
        board_ = board;
        board->attachGame(this);
        KeyboardAim::attach(board);
    } else if (engine::Label* notice = engine::Label::createWithTTF(
                   "This board is not built yet.\nPause, then Select Difficulty\nto go back.", "PoetsenOne-Regular.ttf", 20)) {
        // Said on screen, so a player who picked this mode is not left before an empty sky.
        notice->enableOutline(kOutline, 2);
        notice->setAlignment(engine::TextHAlignment::CENTER);
        notice->setPosition(0.5f * W, 0.55f * H);
        addChild(notice, kMissingBoardTag, kMissingBoardTag);
    }

    // The back key and the pause key are the pause button while the game runs (the pause overlay takes them
    // once it is open; the results take nothing).
    BackKey::onKeys(this, {engine::KeyCode::Escape, engine::KeyCode::P}, [this] {
        if (!canPause()) return false;
        NodeKit::playEffect("SE_Button_1.mp3");
        pauseGame();
        return true;
    });

    // A game already decided (the cleared banner plays before the results come) is not paused: its restart
    // would replay a stage already won, or, on the fossil board, start the next one unseen.
    engine::MenuItemSprite* button = makePauseButton([this] { return canPause(); }, [this] { pauseGame(); });
    if (style.scaledBoard) button->setScale(shrink);
    // Measured after the scaling, because the menu, the score and the room for the number are all
    // laid out from this size.
    const engine::Size buttonSize = button->getBoundingBox().size;
    engine::Menu* menu = engine::Menu::create(button);
    menu->setPosition(0.5f * buttonSize.width, RKMachine::getVisibleHeight() - 0.55f * buttonSize.height);
    addChild(menu, style.menuTag, style.menuTag);

    if (engine::Label* score = engine::Label::createWithTTF("0", "Oingo.ttf", 22)) {
        score->enableOutline(kOutline, 1);
        score->setAlignment(engine::TextHAlignment::RIGHT, engine::TextVAlignment::CENTER);
        // Anchored at its right edge, so a growing number spreads to the left, into the button's
        // box.
        score->setAnchorPoint({1.f, 0.5f});
        score->setPosition(menu->getPositionX() + style.scoreOffset * buttonSize.width, menu->getPositionY());
        addChild(score, style.scoreTag, style.scoreTag);
        // The room runs from the box's left edge to the number's right edge. For a button 100 wide
        // the menu stands at 50 and the box begins at 50 - 50 + 7 = 7; a scoreOffset of 0.4 would
        // put the right edge at 90 and leave a room of 83.
        const float boxLeft = menu->getPositionX() - 0.5f * buttonSize.width + kScoreBoxInset * buttonSize.width;
        scoreRoom_ = score->getPositionX() - boxLeft;
    }
    if (engine::Label* label = engine::Label::createWithTTF(caption, style.captionFont, 23)) {
        label->setLineSpacing(style.captionSpacing);
        label->enableOutline(kOutline, 2);
        label->setAlignment(engine::TextHAlignment::CENTER);
        label->setAnchorPoint({0.5f, 0.5f});
        // Placed by its own width, so captions of different length keep in proportion to the
        // screen's right edge: a factor of 0.5 would make the text touch it.
        label->setPosition(W - style.captionXFactor * label->getContentSize().width,
                           menu->getPositionY() + style.captionYOffset);
        addChild(label, style.captionTag, style.captionTag);
    }
    return true;
}

bool BoardScene::canPause() const {
    // Without a board only the ending overlay counts as an end, so the pause menu that the
    // missing-board notice points to can be opened.
    const bool ended = getChildByTag(style_.endingTag) != nullptr || (board_ != nullptr && board_->isGameEnded());
    return !ended && getChildByTag(style_.pauseTag) == nullptr;
}

void BoardScene::startBoard() {
    if (board_ != nullptr) board_->onGameStart();
}

engine::Label* BoardScene::getScoreLabel() const { return dynamic_cast<engine::Label*>(getChildByTag(style_.scoreTag)); }

engine::Label* BoardScene::getCaptionLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(style_.captionTag));
}

engine::Node* BoardScene::getEndingLayer() const { return dynamic_cast<EndingLayer*>(getChildByTag(style_.endingTag)); }

void BoardScene::setScoreText(const std::string& text) {
    engine::Label* label = getScoreLabel();
    if (label == nullptr) return;
    label->setString(text);
    // A number too long for the button's box (a long game's seven digits) is drawn narrower, not past the
    // screen's edge.
    const float width = label->getContentSize().width;
    // The content size does not include the label's scale, so the factor is worked out afresh for
    // each text: a width of 100 in a room of 83 gives 0.83, and a shorter text goes back to 1.
    label->setScale(width > scoreRoom_ && width > 0.f ? scoreRoom_ / width : 1.f);
}

void BoardScene::onEnter() {
    engine::Scene::onEnter();
    if (engine::Node* score = getChildByTag(style_.scoreTag)) score->setVisible(true);
    if (engine::Node* board = getBoardNode()) board->setVisible(true);
    // Runs on each entry into the scene, not just the first.
    startBoard();
    SoundManager::getInstance()->stopAllMusics();
    if (style_.enterEvent != nullptr) SystemHelper::FireBaseManager::LogEvent(style_.enterEvent);
}

// Stops the children and their children; resumeGame walks the same two levels, so a change to the
// depth here has to be made there too.
void BoardScene::pauseGame() {
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
        child->pause();
        for (engine::Node* grandchild : child->getChildren()) grandchild->pause();
    }
    SoundManager::getInstance()->pauseAllMusic(true);
    // The overlay is added after the loop above, so it is not paused with the rest and its opening
    // actions can run.
    PauseLayer* overlay = PauseLayer::create(false);
    if (overlay == nullptr) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    overlay->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(overlay, style_.pauseTag, style_.pauseTag);
    const float d = RKMachine::getDeviceScale();
    const float s = d < 1.f ? d : 1.f;
    overlay->setScale(s);
    // Grows from s to 1.5 s, running a little past it before settling: with a device scale of 0.8
    // that is from 0.8 to 1.2.
    overlay->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.25f, 1.5f * s)));
    overlay->setOpacity(0);
    overlay->runAction(engine::FadeIn::create(0.25f));
}

// Called by the listener that initFrame sets up for the overlay's resume event. It does not remove
// the overlay, and canPause stays false for as long as that is a child.
void BoardScene::resumeGame() {
    SoundManager::getInstance()->pauseAllMusic(false);
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
        child->resume();
        for (engine::Node* grandchild : child->getChildren()) grandchild->resume();
    }
}

void BoardScene::showScore(double shown) {
    // A clock keeps its fraction at float precision, other scores are cut to whole numbers: 83.6
    // stays about 83.6 and reads 01:23 on a clock, but becomes 83 as a count.
    result_.shown = style_.clock ? static_cast<double>(static_cast<float>(shown)) : static_cast<int>(shown);
    setScoreText(style_.clock ? clockText(static_cast<float>(result_.shown)) : std::to_string(static_cast<int>(shown)));
}

// Whole units only, so a clock's 83.6 seconds count as 83.
float BoardScene::leaderboardResult() const { return static_cast<float>(static_cast<int>(result_.shown)); }

void BoardScene::endGame(bool cleared) {
    // A style with a single kind of ending overrides the caller: ClearedOnly makes it true, the
    // remaining kind false.
    if (style_.endings != HudStyle::Endings::Either) cleared = style_.endings == HudStyle::Endings::ClearedOnly;
    result_.ended = true;
    result_.cleared = cleared;
    if (style_.endEvent != nullptr) SystemHelper::FireBaseManager::LogEvent(style_.endEvent);
    const std::string board = GameManager::getInstance()->getCurrentLeaderBoardNameByCurrentMode();
    // Submits what the last showScore kept in result_, so the final figure has to be shown before
    // the game is ended.
    SystemHelper::SocialManager::submitScoreToGameService(board.c_str(), leaderboardResult());
    showResult(cleared);
}

void BoardScene::showResult(bool cleared) { showEnding(cleared); }

void BoardScene::showEnding(bool cleared) {
    EndingLayer* ending = EndingLayer::create(cleared);
    if (ending == nullptr) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float scale = style_.endingFollowsDevice ? 1.5f * std::min(RKMachine::getDeviceScale(), 1.f) : 1.5f;
    ending->setScale(scale);
    ending->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    // From here on canPause finds this child by its tag and says no, which also silences the pause
    // button and the keys.
    addChild(ending, style_.endingTag, style_.endingTag);
}
