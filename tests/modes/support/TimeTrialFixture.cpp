/*
 * Builds time-trial boards for the tests and drives them frame by frame, on top of the endless
 * fixture. The board is kept in trial_, set by makeTrial, which starts it on the test scene, or by
 * runTrialScene, which hands it to a real game scene. One of them must run before shootAndLand,
 * which plays through that pointer. Both set the difficulty before the board is created.
 */
#include "modes/support/TimeTrialFixture.h"

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "modes/TimeTrialGameScene.h"
#include "screens/EndingLayer.h"
#include "state/GameManager.h"

bool TestTimeTrialLayer::touchesPaused() const {
    return engine::Director::getInstance()->getEventDispatcher()->isPausedForTarget(
        const_cast<TestTimeTrialLayer*>(this));
}

BallSprite* TestTimeTrialLayer::launchFrom(engine::Vec2 from, engine::Vec2 direction) {
    // The shot is moved first, so the flight starts at `from`; normalizing makes `direction` give
    // only the heading, so (0, 5) and (0, 1) fly alike.
    BallSprite* shot = getActiveBall();
    shot->setPosition(from);
    shot->startMove(direction.normalized(), 0.f, 0.f);
    return shot;
}

void TimeTrialFixture::SetUp() {
    EndlessFixture::SetUp();
    GameManager::getInstance()->setGameMode(GameMode::TimeTrial);
    addFrame("topFrame.png", 375, 40);
    addFrame("text_Cleared.png", 200, 60);
}

void TimeTrialFixture::useScreen(float width, float height) {
    director()->setFrameSize(width, height);
    director()->setDesignResolutionSize(375, 667, engine::ResolutionPolicy::FixedWidth);
}

TestTimeTrialLayer* TimeTrialFixture::makeTrial(EndlessMode difficulty) {
    GameManager::getInstance()->setCurrentDifficulty(difficulty);
    trial_ = TestTimeTrialLayer::create();
    scene()->addChild(trial_, 2, 2);
    trial_->onGameStart();
    stepFrames(1);
    return trial_;
}

TimeTrialGameScene* TimeTrialFixture::runTrialScene(EndlessMode difficulty) {
    GameManager::getInstance()->setCurrentDifficulty(difficulty);
    trial_ = TestTimeTrialLayer::create();
    TimeTrialGameScene* game = TimeTrialGameScene::createWithBoard(trial_);
    director()->replaceScene(game);
    stepFrames(1);
    return game;
}

int TimeTrialFixture::shootAndLand(engine::Vec2 target, int maxFrames) {
    touch(engine::TouchPhase::Began, target);
    touch(engine::TouchPhase::Ended, target);
    // Read after the release, so this is the egg in flight; landing shows as the active ball
    // becoming another one.
    BallSprite* flying = trial_->getActiveBall();
    for (int frame = 1; frame <= maxFrames; ++frame) {
        stepFrames(1);
        if (trial_->getActiveBall() != flying) return frame;
    }
    return -1;
}

std::vector<std::string> TimeTrialFixture::resultTexts(engine::Node* ending) {
    std::vector<std::string> texts;
    // A null overlay or one without its content node gives an empty list, so callers need no check
    // of their own.
    engine::Node* content = ending != nullptr ? ending->getChildByTag(EndingLayer::kContent) : nullptr;
    if (content == nullptr) return texts;
    for (engine::Node* child : content->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (label != nullptr && child->getTag() == EndingLayer::kScoreLabel && child->isVisible()) {
            texts.push_back(label->getString());
        }
    }
    return texts;
}
