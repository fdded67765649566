// Menus: where items go, which taps reach them, and the toggle's index at callback time.

#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "widgets/EngineTestSupport.h"

using namespace engine;

namespace {

// Sends simulated touches to menus and checks which item callbacks ran, where items were laid out,
// and which picture or scale they showed. The fixture registers the button frames by name,
// button() builds items whose callback appends a name to taps, and menuWith() puts one item into a
// menu in the scene. A test then taps and compares the recorded names in order. The frame names in
// SetUp() have to match those button() looks up, and the expected edges and positions are worked
// out from their 40 × 20 size.
class MenuTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        addFrame("button.png", 40, 20);
        addFrame("button_pressed.png", 40, 20);
        addFrame("button_disabled.png", 40, 20);
    }
    // The callback copies the name but keeps only the vector's address, so the vector has to
    // outlive the item. The tests pass the fixture's own taps.
    MenuItemSprite* button(std::vector<std::string>* taps, const std::string& name) {
        return MenuItemSprite::create(Sprite::createWithSpriteFrameName("button.png"),
                                      Sprite::createWithSpriteFrameName("button_pressed.png"),
                                      Sprite::createWithSpriteFrameName("button_disabled.png"),
                                      [taps, name](Ref*) { taps->push_back(name); });
    }
    // A menu at (100, 200) with one button at its origin.
    Menu* menuWith(MenuItem* item) {
        // The closing null is accepted here, while Menu::create(a, b, c) further down does without
        // one.
        Menu* menu = Menu::create(item, nullptr);
        menu->setPosition(100, 200);
        scene->addChild(menu);
        return menu;
    }
    std::vector<std::string> taps;
};

TEST_F(MenuTest, MenuPositionIsTheOriginOfItsItems) {
    MenuItemSprite* item = button(&taps, "a");
    menuWith(item);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    // Centred on the menu's position.
    EXPECT_EQ(item->convertToWorldSpaceAR(Vec2()), Vec2(100, 200));
    // Centred on (100, 200), the 40 × 20 button covers x 80 to 120 and y 190 to 210. So (81, 191)
    // is one point inside its lower left corner, and x 140.5 lies past its right edge.
    tap(Vec2(81, 191));
    tap(Vec2(140.5f, 200));  // just outside
    EXPECT_EQ(taps, (std::vector<std::string>{"a"}));
}

TEST_F(MenuTest, AlignmentStacksItemsAroundTheOrigin) {
    MenuItemSprite* a = button(&taps, "a");
    MenuItemSprite* b = button(&taps, "b");
    MenuItemSprite* c = button(&taps, "c");
    // The doubled scale makes the expected positions depend on scaled sizes; with plain content
    // sizes a and c would end up closer to the centre.
    b->setScale(2.f);  // 80 × 40
    Menu* menu = Menu::create(a, b, c);
    menu->alignItemsVerticallyWithPadding(10);
    // 20 + 10 + 40 + 10 + 20 = 100 high, top at +50.
    EXPECT_EQ(a->getPosition(), Vec2(0, 40));
    // Going down from +50, a spans 50 to 30, b 20 to −20 and c −30 to −50. The expected values are
    // the middles of those spans.
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(0, -40));

    // A second alignment replaces the first, so y returns to 0. From the left, a spans −85 to −45,
    // b −40 to 40 and c 45 to 85.
    menu->alignItemsHorizontallyWithPadding(5);
    // 40 + 5 + 80 + 5 + 40 = 170 wide, left at −85.
    EXPECT_EQ(a->getPosition(), Vec2(-65, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(65, 0));
}

TEST_F(MenuTest, HiddenDisabledAndPausedStatesIgnoreTaps) {
    struct Case {
        const char* name;
        std::function<void(Menu*, MenuItemSprite*, Node*)> makeDeaf;
        // Has to undo exactly what makeDeaf did, because the same tap is sent again afterwards and
        // must then count.
        std::function<void(Menu*, MenuItemSprite*, Node*)> restore;
    };
    const Case cases[] = {
        {"hidden item", [](Menu*, MenuItemSprite* i, Node*) { i->setVisible(false); },
         [](Menu*, MenuItemSprite* i, Node*) { i->setVisible(true); }},
        {"disabled item", [](Menu*, MenuItemSprite* i, Node*) { i->setEnabled(false); },
         [](Menu*, MenuItemSprite* i, Node*) { i->setEnabled(true); }},
        {"hidden menu", [](Menu* m, MenuItemSprite*, Node*) { m->setVisible(false); },
         [](Menu* m, MenuItemSprite*, Node*) { m->setVisible(true); }},
        {"hidden ancestor", [](Menu*, MenuItemSprite*, Node* holder) { holder->setVisible(false); },
         [](Menu*, MenuItemSprite*, Node* holder) { holder->setVisible(true); }},
        {"paused menu", [](Menu* m, MenuItemSprite*, Node*) { m->pause(); },
         [](Menu* m, MenuItemSprite*, Node*) { m->resume(); }},
        {"disabled menu", [](Menu* m, MenuItemSprite*, Node*) { m->setEnabled(false); },
         [](Menu* m, MenuItemSprite*, Node*) { m->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        // taps belongs to the fixture and still holds the "x" from the previous case.
        taps.clear();
        Node* holder = Node::create();
        scene->addChild(holder);
        MenuItemSprite* item = button(&taps, "x");
        Menu* menu = Menu::create(item);
        menu->setPosition(100, 200);
        holder->addChild(menu);
        c.makeDeaf(menu, item, holder);
        tap(Vec2(100, 200));
        EXPECT_TRUE(taps.empty()) << c.name;
        c.restore(menu, item, holder);
        tap(Vec2(100, 200));
        // Exactly one entry also shows that the tap sent while the menu was deaf is not delivered
        // late.
        EXPECT_EQ(taps.size(), 1u) << c.name << " restored";
        // The next case puts its menu at the same point, so this one must be gone before it taps
        // there.
        holder->removeFromParent();
    }
}

TEST_F(MenuTest, ATapGoesToTheVisibleItemUnderAHiddenOne) {
    MenuItemSprite* below = button(&taps, "below");
    MenuItemSprite* above = button(&taps, "above");
    // Both items sit at the menu's origin and overlap fully. The later argument lies on top and
    // gets the first tap.
    Menu* menu = Menu::create(below, above);
    menu->setPosition(100, 200);
    scene->addChild(menu);
    tap(Vec2(100, 200));
    above->setVisible(false);
    tap(Vec2(100, 200));
    EXPECT_EQ(taps, (std::vector<std::string>{"above", "below"}));
}

TEST_F(MenuTest, PicturesFollowPressAndEnabledState) {
    MenuItemSprite* item = button(&taps, "a");
    menuWith(item);
    // Gives the frame name of the first visible picture, trying normal, pressed, then disabled, or
    // "none" when all three are hidden.
    auto shown = [&] {
        for (Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
            if (image->isVisible()) return static_cast<Sprite*>(image)->getSpriteFrameName();
        return std::string("none");
    };
    EXPECT_EQ(shown(), "button.png");
    touch(engine::TouchPhase::Began, Vec2(100, 200));
    EXPECT_EQ(shown(), "button_pressed.png");
    touch(engine::TouchPhase::Moved, Vec2(200, 300));  // dragged off: no longer pressed
    EXPECT_EQ(shown(), "button.png");
    touch(engine::TouchPhase::Ended, Vec2(200, 300));
    // (200, 300) is outside the button, so letting go there runs no callback.
    EXPECT_TRUE(taps.empty());
    item->setEnabled(false);
    EXPECT_EQ(shown(), "button_disabled.png");
    // Without a disabled picture the normal one stays.
    MenuItemSprite* plain = MenuItemSprite::create(Sprite::createWithSpriteFrameName("button.png"),
                                                   Sprite::createWithSpriteFrameName("button_pressed.png"));
    plain->setEnabled(false);
    // Asked of the picture directly, because shown() looks at item and not at plain.
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

TEST_F(MenuTest, ToggleIndexAdvancesBeforeTheCallback) {
    std::vector<unsigned> seen;
    // Declared ahead of the creation call so that the callback can capture it by reference. It is
    // assigned by the time a tap runs the callback.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::createWithCallback([&](Ref* sender) {
        EXPECT_EQ(sender, toggle);
        seen.push_back(toggle->getSelectedIndex());
    }, button(&taps, "on"), button(&taps, "off"));
    toggle->setSelectedIndex(1);  // a stored "off"
    menuWith(toggle);
    tap(Vec2(100, 200));
    tap(Vec2(100, 200));
    tap(Vec2(100, 200));
    // Starting from 1, three taps on two sub-items give 0, 1, 0. Exactly three entries also mean
    // that setSelectedIndex() itself did not run the callback.
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 1, 0}));
    EXPECT_TRUE(taps.empty());  // sub-items' own callbacks do not run
    toggle->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
}

TEST_F(MenuTest, LabelItemZoomsWhilePressed) {
    enginetest::TempAssets assets;
    Label* text = Label::createWithTTF("Privacy Policy", enginetest::dejaVuSans(), 14);
    ASSERT_NE(text, nullptr);
    int activated = 0;
    MenuItemLabel* item = MenuItemLabel::create(text, [&](Ref*) { ++activated; });
    EXPECT_EQ(item->getContentSize(), text->getContentSize());
    menuWith(item);
    touch(engine::TouchPhase::Began, Vec2(100, 200));
    // The zoom is checked after ten frames, by which time the item must have reached its full
    // pressed scale.
    stepFrames(10);
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    touch(engine::TouchPhase::Ended, Vec2(100, 200));
    EXPECT_EQ(activated, 1);
    // No frame is stepped after the release, so the scale has to be back at once.
    EXPECT_FLOAT_EQ(item->getScale(), 1.f);
}

TEST_F(MenuTest, ImageItemsFromPlainPictureFiles) {
    enginetest::TempAssets assets;
    enginetest::savePng(enginetest::surfaceFromRows(std::vector<std::string>(20, std::string(60, 'W')),
                                                    {{'W', Color4B::WHITE}}),
                        assets.path("close.png"));
    MenuItemImage* item = MenuItemImage::create("close.png", "close.png", [&](Ref*) { taps.push_back("close"); });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(30, 10));  // 60 × 20 pixels at two pixels per point
    menuWith(item);
    // The 30 × 10 item covers x 85 to 115 and y 195 to 205, which puts this tap one point inside
    // its upper right corner.
    tap(Vec2(114, 204));
    EXPECT_EQ(taps, (std::vector<std::string>{"close"}));
    EXPECT_EQ(MenuItemImage::create("absent.png", "absent.png"), nullptr);
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuFromItsCallback) {
    Menu* menu = nullptr;
    // The callback captures menu by reference because the menu is made from this item and so does
    // not exist yet. When it runs, it removes the menu that is still handling the touch.
    MenuItem* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("button.png"), nullptr,
                                            [&](Ref*) { menu->removeFromParent(); });
    menu = menuWith(item);
    tap(Vec2(100, 200));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Frames have to go on running after the menu was removed in the middle of a touch.
    stepFrames(2);
}

}  // namespace
