// Aiming and shooting with the keys in the endless scene: the keys turn the arrow and shoot the way a finger
// does, through the board's own touch handling, and a paused game ignores them.

#include <gtest/gtest.h>

#include "board/ArrowSprite.h"
#include "board/BallSprite.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "modes/GameLayer.h"
#include "modes/GameScene.h"
#include "modes/KeyboardAim.h"
#include "modes/support/EndlessFixture.h"

namespace {

using engine::KeyCode;

class KeyboardAimTest : public EndlessFixture {
protected:
    GameScene* game = nullptr;
    GameLayer* board = nullptr;

    void SetUp() override {
        EndlessFixture::SetUp();
        game = GameScene::createSceneWithoutTitle();
        director()->replaceScene(game);
        stepFrames(2);
        board = game->getGameLayer();
        ASSERT_NE(board, nullptr);
    }
    void key(KeyCode code, bool down) { director()->queueKey(code, down); }
    // Holds `code` for `frames` frames, then lets it go.
    void hold(KeyCode code, int frames) {
        key(code, true);
        stepFrames(frames);
        key(code, false);
        stepFrames(1);
    }
};

TEST_F(KeyboardAimTest, LeftAndRightTurnTheArrowAndAFingerCanTakeOver) {
    // Held for 30 frames at 75° a second: about 37.5° to the left of straight up (the arrow turns clockwise;
    // the key's first frame only delivers it).
    hold(KeyCode::Left, 30);
    EXPECT_NEAR(board->getArrow()->getRotation(), -37.5f, 1.26f);
    EXPECT_FALSE(board->getActiveBall()->getIsShooting());
    hold(KeyCode::Right, 600);  // held long: it stops at the limit
    EXPECT_NEAR(board->getArrow()->getRotation(), KeyboardAim::kLimit, 0.01f);

    // A finger drag aims as ever, keys or not: up and to the left of the arrow's foot, 45°.
    const engine::Vec2 foot = board->getArrow()->getPosition();
    touch(engine::TouchPhase::Began, foot + engine::Vec2(-150.f, 150.f));
    EXPECT_NEAR(board->getArrow()->getRotation(), -45.f, 0.01f);
    touch(engine::TouchPhase::Cancelled, foot + engine::Vec2(-150.f, 150.f));
}

TEST_F(KeyboardAimTest, SpaceOrUpShootsAlongTheAimAndAPausedGameIgnoresTheKeys) {
    hold(KeyCode::Right, 20);
    const float aimed = board->getArrow()->getRotation();
    ASSERT_GT(aimed, 10.f);
    hold(KeyCode::Space, 1);
    BallSprite* shot = board->getActiveBall();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->getIsShooting());
    EXPECT_GT(shot->getDirection().x, 0.1f);  // to the right, as aimed
    EXPECT_EQ(countEffect("SE_Shot.mp3"), 1);

    stepFrames(150);  // landed, and the slingshot reloaded
    game->pauseGame();
    stepFrames(1);
    const float before = board->getArrow()->getRotation();
    hold(KeyCode::Left, 20);
    hold(KeyCode::Up, 1);
    EXPECT_EQ(board->getArrow()->getRotation(), before);
    EXPECT_EQ(countEffect("SE_Shot.mp3"), 1);

    hold(KeyCode::Escape, 1);  // the pause overlay's back key: resume
    stepFrames(20);
    hold(KeyCode::Up, 1);  // straight on from where the keys left the aim
    EXPECT_EQ(countEffect("SE_Shot.mp3"), 2);

    // Over the results the keys press nothing: no finger of theirs comes down on the results' buttons.
    stepFrames(150);
    board->onGameEnd();
    stepFrames(200);
    ASSERT_NE(game->getEndingLayer(), nullptr);
    int fingers = 0;
    engine::Node* top = engine::Node::create();
    auto* catcher = engine::EventListenerTouchOneByOne::create();
    catcher->onTouchBegan = [&fingers](engine::Touch*, engine::Event*) { return ++fingers > 0; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(catcher, top);
    game->addChild(top, 100);
    for (KeyCode code : {KeyCode::Left, KeyCode::Space, KeyCode::Up}) hold(code, 20);
    EXPECT_EQ(fingers, 0);
}

}  // namespace
