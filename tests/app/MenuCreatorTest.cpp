/*
 * Checks the menu buttons that are built from sprite frame names: which picture each state shows,
 * its tint, and that a tap reaches the callback. The fixture fills the shared frame cache with two
 * blank 120 x 60 frames, so the names resolve without image files.
 */
#include "app/GameTestSupport.h"
#include "common/MenuCreator.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

using gametest::GameTest;

class MenuCreatorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const char* name : {"btn_play.png", "btn_lock.png"}) {
            engine::Texture2D* texture = engine::Texture2D::create(name, 120, 60, nullptr);
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(texture, engine::Rect(0, 0, 120, 60), false, engine::Vec2(),
                                            engine::Size(120, 60)),
                name);
        }
    }
    // The frame cache is shared by the whole process and GameTest does not clear it, so the frames
    // are removed here.
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        GameTest::TearDown();
    }
    // Gives null for a missing image as well as for a node of another type, so one null check
    // covers both.
    static engine::Sprite* asSprite(engine::Node* node) { return dynamic_cast<engine::Sprite*>(node); }
};

TEST_F(MenuCreatorTest, PressedLookIsTheSamePictureInGrey) {
    int taps = 0;
    engine::MenuItemSprite* item =
        MenuCreator::createMenuItemSprite("btn_play.png", "btn_play.png", [&](engine::Ref*) { ++taps; });
    ASSERT_NE(item, nullptr);
    engine::Sprite* normal = asSprite(item->getNormalImage());
    engine::Sprite* pressed = asSprite(item->getSelectedImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(normal->getSpriteFrameName(), "btn_play.png");
    EXPECT_EQ(pressed->getSpriteFrameName(), "btn_play.png");
    EXPECT_EQ(normal->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(pressed->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    // The item takes its size from the normal picture, here 120 x 60.
    EXPECT_EQ(item->getContentSize(), normal->getContentSize());

    item->activate();
    EXPECT_EQ(taps, 1);
}

TEST_F(MenuCreatorTest, DisabledLookIsTheThirdPictureInGrey) {
    // The null callback is harmless here because the item is never activated.
    engine::MenuItemSprite* item =
        MenuCreator::createMenuItemSprite("btn_play.png", "btn_play.png", "btn_lock.png", nullptr);
    ASSERT_NE(item, nullptr);
    engine::Sprite* disabled = asSprite(item->getDisabledImage());
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->getSpriteFrameName(), "btn_lock.png");
    EXPECT_EQ(disabled->getColor(), engine::Color3B::GRAY);
    // Disabling swaps the visible picture: the grey lock appears and the normal one hides.
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
}

}  // namespace
