// Every overlay takes every touch from the moment it is added: nothing under it reacts, wherever it is tapped.

#include <gtest/gtest.h>

#include <functional>

#include "engine/Director.h"
#include "engine/Events.h"
#include "modes/PuzzleGameScene.h"
#include "screens/EndingLayer.h"
#include "screens/FossilCollections.h"
#include "screens/PauseLayer.h"
#include "screens/PopupCreator.h"
#include "screens/ScreenFixture.h"
#include "state/GameManager.h"

namespace screentest {
namespace {

class OverlaySwallowTest : public ScreenTest {};

TEST_F(OverlaySwallowTest, NothingUnderAnOverlayReceivesATouch) {
    // Factories instead of finished nodes, so each overlay is built after the game scene of its
    // own round has started.
    const std::pair<const char*, std::function<engine::Node*()>> overlays[] = {
        {"pause in game", [] { return PauseLayer::create(false); }},
        {"settings", [] { return PauseLayer::create(true); }},
        {"results, game over", [] { return EndingLayer::create(false); }},
        {"results, stage cleared", [] { return EndingLayer::create(true); }},
        {"rate popup", [] { return PopupCreator::createRatePopup(); }},
        {"gallery", [] { return FossilCollections::create(); }},
    };
    for (const auto& [name, create] : overlays) {
        SCOPED_TRACE(name);
        GameManager::getInstance()->setGameMode(GameMode::Puzzle);
        engine::Scene* game = PuzzleGameScene::createWithBoard(nullptr);
        start(game);
        // A catcher under the overlay that would see any touch reaching it.
        int caught = 0;
        engine::Node* catcher = engine::Node::create();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and returns true to claim it, as a real button
        // would.
        listener->onTouchBegan = [&caught](engine::Touch*, engine::Event*) { return ++caught, true; };
        // Listeners with scene graph priority are asked from the topmost node down. The catcher at
        // order 19 lies directly under the overlay at 20, so a touch the overlay lets through
        // reaches it.
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, catcher);
        game->addChild(catcher, 19);

        engine::Node* overlay = create();
        ASSERT_NE(overlay, nullptr);
        // The middle of the 375 x 667 visible area.
        overlay->setPosition(375.f / 2, 667.f / 2);
        game->addChild(overlay, 20);
        // Two opposite corners, the middle and a point near a third corner, so an overlay that
        // covers just its own frame fails.
        for (engine::Vec2 at : {engine::Vec2(2, 2), engine::Vec2(373, 665), engine::Vec2(187, 333), engine::Vec2(30, 640)})
            tap(at);
        EXPECT_EQ(caught, 0);
        // A second check on the real game: 22 is the tag the puzzle scene gives its pause overlay,
        // which would exist had the HUD button been pressed.
        EXPECT_EQ(game->getChildByTag(22), nullptr) << "the HUD pause button reacted";
    }
}

}  // namespace
}  // namespace screentest
