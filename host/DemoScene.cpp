/*
 * Builds one scene out of helpers that each add their own group of nodes, then ties custom events
 * to it. A node that cannot be made is left out and the rest go on; only a missing scene object
 * makes the build return null. Nodes that change later are found again by tag, and the tap count
 * lives in the key-value store, so a rebuilt scene starts from the stored count. The letters
 * button and its event end in the same scene change. The visible size is read from the director
 * while building, so the resolution has to be set first.
 */
#include "host/DemoScene.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/HostRegistry.h"
#include "engine/JavaHost.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "host/LabelDemoScene.h"

namespace host {

namespace {

constexpr const char* kTitleFont = "fonts/PoetsenOne-Regular.ttf";
constexpr const char* kButtonSound = "SE_Button.mp3";
constexpr const char* kTapsKey = "demo taps";
constexpr const char* kDemoHostClass = "org/pellomar/DemoHost";
constexpr const char* kSiteAddress = "https://example.com/pellomar";
// setLabel finds the two changing labels by these tags, so they must stay unique among the scene's
// children.
constexpr int kCounterTag = 21, kRollTag = 22;
constexpr const char* kLettersEvent = "demo_labels";

// Pictures from the game's first sheet: a row of eggs and a turning whirl.
constexpr const char* kSheetList = "main_game.plist";
constexpr const char* kEggFrames[] = {"ball_red.png", "ball_green.png", "ball_blue.png"};
// Eggs take tags upwards from 50 in the order of kEggFrames. Three names end at 52, so a fourth
// would run into the whirl's 53.
constexpr int kFirstEggTag = 50, kWhirlTag = 53;
constexpr int kWhirlFrames = 24;

// One still square: the tag it is found by, its colour, and its centre in design points.
struct Square {
    int tag;
    engine::Color3B color;
    engine::Vec2 centre;
};

// The three still squares the screenshot test looks for.
constexpr Square kSquares[] = {
    {10, {220, 40, 40}, {80.f, 500.f}},
    {11, {40, 200, 60}, {187.5f, 500.f}},
    {12, {50, 90, 230}, {295.f, 500.f}},
};
constexpr float kSquareSide = 60.f;

// Makes a square without any picture: the sprite draws its plain colour because drawing when empty
// is switched on. The anchor in the middle makes a position mean the square's centre and lets it
// turn about that centre. Returns null when no sprite could be made, which each caller checks.
engine::Sprite* colouredSquare(const engine::Color3B& color, float side) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) return nullptr;
    sprite->setDrawsColorWhenEmpty(true);
    sprite->setContentSize({side, side});
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setColor(color);
    return sprite;
}

void addSquares(engine::Scene* scene) {
    for (const Square& square : kSquares) {
        if (engine::Sprite* sprite = colouredSquare(square.color, kSquareSide)) {
            sprite->setPosition(square.centre);
            scene->addChild(sprite, 1, square.tag);
        }
    }
    if (engine::Sprite* turning = colouredSquare(engine::Color3B::YELLOW, kSquareSide)) {
        turning->setPosition(187.5f, 360.f);
        // A full turn every two seconds. Each round ends at the angle it began with, so the repeat
        // shows no jump.
        turning->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.f, 360.f)));
        scene->addChild(turning, 1, 13);
    }
    if (engine::Sprite* grey = colouredSquare({220, 40, 40}, 40.f)) {
        grey->setPosition(80.f, 360.f);
        // Has the same red as the first still square, so the two show side by side what grey
        // drawing does to a colour.
        grey->setGray(true);
        scene->addChild(grey, 1, 14);
    }
    if (engine::Sprite* hidden = colouredSquare(engine::Color3B::WHITE, 40.f)) {
        hidden->setPosition(295.f, 360.f);
        hidden->setVisible(false);
        scene->addChild(hidden, 1, 40);
    }
}

void addSheetSprites(engine::Scene* scene) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kSheetList);  // a missing list adds nothing: the demo goes on without
    float x = 60.f;
    int tag = kFirstEggTag;
    for (const char* name : kEggFrames) {
        if (engine::Sprite* egg = engine::Sprite::createWithSpriteFrameName(name)) {
            egg->setPosition(x, 430.f);
            scene->addChild(egg, 1, tag);
        }
        // Position and tag move on even when an egg was not found, so the others keep their
        // places: without the green egg, the blue one still stands at x = 60 + 2 × 45 = 150 with
        // tag 52.
        x += 45.f;
        ++tag;
    }
    // Keeps only the frames that were found, in number order. A gap shortens the animation instead
    // of stopping it.
    std::vector<engine::SpriteFrame*> whirl;
    for (int i = 1; i <= kWhirlFrames; ++i) {
        char name[32];
        // Two digits with a leading zero, counted from 1: "Whirley_01.png" to "Whirley_24.png".
        // Each name needs 15 bytes with its end mark, well within the 32.
        std::snprintf(name, sizeof name, "Whirley_%02d.png", i);
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name)) whirl.push_back(frame);
    }
    // Must come before front(), which may not be called on an empty vector. This is also the way
    // out when the sheet is not there.
    if (whirl.empty()) return;
    engine::Sprite* spinner = engine::Sprite::createWithSpriteFrame(whirl.front());
    if (!spinner) return;
    spinner->setPosition(295.f, 430.f);
    spinner->setScale(0.6f);
    // Each frame stays 1/24 of a second, so the full set of 24 takes one second a round; with 12
    // frames found it would take half a second.
    spinner->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(whirl, 1.f / 24.f))));
    scene->addChild(spinner, 1, kWhirlTag);
}

void addLabels(engine::Scene* scene, engine::Size visible) {
    if (engine::Label* title = engine::Label::createWithTTF("Pellomar Brisquet", kTitleFont, 30)) {
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(visible.width * 0.5f, visible.height * 0.85f);
        scene->addChild(title, 2, 20);
    }
    // Starts from the stored count, or 0 when nothing was stored yet, so the label agrees with the
    // number the button will add to.
    const int taps = engine::KeyValueStore::getInstance()->getIntegerForKey(kTapsKey, 0);
    if (engine::Label* counter = engine::Label::createWithTTF("taps: " + std::to_string(taps), kTitleFont, 18)) {
        counter->setAnchorPoint({0.5f, 0.5f});
        counter->setPosition(visible.width * 0.5f, 230.f);
        scene->addChild(counter, 2, kCounterTag);
    }
    // Shows a dash until the first "demo_roll" event replaces the text.
    if (engine::Label* roll = engine::Label::createWithTTF("roll: -", kTitleFont, 14)) {
        roll->setAnchorPoint({0.5f, 0.5f});
        roll->setPosition(visible.width * 0.5f, 40.f);
        scene->addChild(roll, 2, kRollTag);
    }
}

// The page of animated letters replaces the demo.
void openLetterPage() {
    if (engine::Scene* page = createLabelDemoScene()) engine::Director::getInstance()->replaceScene(page);
}

// Adds a text button to the right of the tap button. If the label, the item or the menu cannot be
// made, nothing is added; the page can still be opened by its event.
void addLetterPageButton(engine::Scene* scene) {
    engine::Label* text = engine::Label::createWithTTF("letters >", kTitleFont, 16);
    if (!text) return;
    // Captures nothing, so the handler does not depend on the scene it is about to replace. The
    // sound is started before the scene changes.
    engine::MenuItemLabel* button = engine::MenuItemLabel::create(text, [](engine::Ref*) {
        engine::AudioEngine::playEffect(kButtonSound);
        openLetterPage();
    });
    engine::Menu* menu = button ? engine::Menu::create(button) : nullptr;
    if (!menu) return;
    button->setTag(33);
    menu->setPosition(315.f, 150.f);
    scene->addChild(menu, 3, 32);
}

// Changes the text of a label found by its tag. When there is no such child, or it is not a label,
// the cast gives null and nothing happens, so taps and rolls go on working even if their label
// could not be made.
void setLabel(engine::Scene* scene, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(scene->getChildByTag(tag))) label->setString(text);
}

// Custom events a script can send: one draws from the random generator, one opens an address, one calls
// the host.
void listenForDemoEvents(engine::Scene* scene) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("demo_roll",
                                            [scene](engine::EventCustom*) {
                                                // Uses the shared generator rather than one of the
                                                // demo's own, so a roll takes its number from the
                                                // same source as other users of that generator.
                                                setLabel(scene, kRollTag, "roll: " + std::to_string(engine::Random::shared().next() % 1000));
                                            }),
        scene);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("demo_open_site",
                                            [](engine::EventCustom*) { engine::Platform::openURL(kSiteAddress); }),
        scene);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("demo_vibrate",
                                            [](engine::EventCustom*) {
                                                engine::HostMethodInfo info;
                                                // The signature "(I)V" means one int and no result,
                                                // which is why the argument is given as an int32_t.
                                                // The info is released only inside this branch,
                                                // after a lookup that succeeded.
                                                if (engine::JavaHost::getStaticMethodInfo(info, kDemoHostClass,
                                                                                          "vibrate", "(I)V")) {
                                                    engine::JavaHost::callStaticVoidMethod(info, int32_t{50});
                                                    engine::JavaHost::releaseMethodInfo(info);
                                                }
                                            }),
        scene);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(kLettersEvent, [](engine::EventCustom*) { openLetterPage(); }), scene);
}

// Adds the button that counts taps. Both pictures are needed, the normal one and the darker one
// for the pressed state; without either there is no button.
void addButton(engine::Scene* scene) {
    engine::Sprite* normal = colouredSquare({240, 170, 40}, 80.f);
    engine::Sprite* pressed = colouredSquare({150, 100, 20}, 80.f);
    if (!normal || !pressed) return;
    engine::MenuItemSprite* button = engine::MenuItemSprite::create(normal, pressed, [scene](engine::Ref*) {
        engine::AudioEngine::playEffect(kButtonSound);
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        // Reads the count from the store at every tap instead of keeping a copy, then writes it
        // back before showing it. A stored 4 becomes 5 in the store and "taps: 5" in the label.
        const int taps = store->getIntegerForKey(kTapsKey, 0) + 1;
        store->setIntegerForKey(kTapsKey, taps);
        setLabel(scene, kCounterTag, "taps: " + std::to_string(taps));
    });
    if (!button) return;
    button->setTag(31);
    engine::Menu* menu = engine::Menu::create(button);
    if (!menu) return;
    menu->setPosition(187.5f, 150.f);
    scene->addChild(menu, 3, 30);
}

}  // namespace

engine::Scene* createDemoScene() {
    // The game's own folders, as its splash sets them.
    engine::FileUtils::getInstance()->setSearchPaths({"data", "images", "sounds", "res", "fonts"});
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The background goes in at order 0, squares and sheet sprites at 1, labels at 2 and menus at
    // 3. A new node must pick its order with these in mind.
    if (engine::LayerColor* background = engine::LayerColor::create(engine::Color4B(kDemoBackground, 255))) {
        scene->addChild(background, 0, 1);
    }
    addSquares(scene);
    addSheetSprites(scene);
    addLabels(scene, visible);
    addButton(scene);
    addLetterPageButton(scene);
    listenForDemoEvents(scene);
    return scene;
}

// Registers a handler that ignores its argument and gives an empty result. Class, name and
// signature must match those the "demo_vibrate" listener looks up; a change to one of them has to
// be made in both places.
void registerDemoHostMethods(engine::HostRegistry& registry) {
    registry.add(kDemoHostClass, "vibrate", "(I)V", [](const std::vector<engine::HostArg>&) { return engine::HostResult{}; });
}

}  // namespace host
