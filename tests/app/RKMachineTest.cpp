/*
 * Checks a set of static helpers: screen metrics and banner height, random numbers, text
 * conversion, node geometry, animations and small sprite operations. The screen tests set a frame
 * size and then read the metrics derived from it; the banner height also depends on what the host
 * reports. The random tests draw often enough to see every possible value, and they pin down which
 * bounds are included. Most other tests are tables of inputs and results in which the edge cases
 * matter most.
 */
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameTestSupport.h"
#include "bridge/ServiceConfig.h"
#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "state/RKMachine.h"

namespace {

using gametest::GameTest;

class RKMachineTest : public GameTest {
protected:
    // Both steps are needed: the director learns the frame size, then the app derives its design
    // resolution from it. Metrics read afterwards belong to this frame until the next call.
    void useFrame(float width, float height) {
        engine::Director::getInstance()->setFrameSize(width, height);
        GameApp::applyResolution(width, height);
    }
    // Registers on the current host backend, so it must come after any setBackend call, which
    // would discard it. "()F" is the JNI signature of a method without arguments that returns a
    // float.
    void reportBannerHeight(float height) {
        host().add(ServiceConfig::kHostActivityClass, "GetBannerHeight", "()F",
                   [height](const std::vector<engine::HostArg>&) { return engine::HostResult{height}; });
    }
};

TEST_F(RKMachineTest, ScreenMetricsOnFourFrames) {
    struct Case {
        float width, height;
        float deviceScale;
        float visibleHeight;  // design points
        float metricHeight;   // what layouts use
    };
    // The design width is fixed at 375, so the visible height is 375 x height / width: 375 x 2340
    // / 1080 = 812.5. The device scale is, within the tolerance, that height over 667. Only the
    // tall 1080 x 2340 frame has its layout height reduced, by the factor 0.961.
    const Case cases[] = {
        {750, 1334, 1.0f, 667.f, 667.f},
        {1080, 1920, 0.99955f, 666.67f, 666.67f},
        {1080, 2340, 1.21823f, 812.5f, 812.5f * 0.961f},
        {1536, 2048, 0.74963f, 500.f, 500.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        useFrame(c.width, c.height);
        EXPECT_NEAR(RKMachine::getDeviceScale(), c.deviceScale, 1e-4);
        EXPECT_NEAR(engine::Director::getInstance()->getVisibleSize().width, 375.f, 1e-4);
        EXPECT_NEAR(engine::Director::getInstance()->getVisibleSize().height, c.visibleHeight, 0.01);
        EXPECT_NEAR(RKMachine::getVisibleHeight(), c.metricHeight, 0.01);
    }
    EXPECT_EQ(RKMachine::getStandardScreenSize(), engine::Size(375, 667));
}

TEST_F(RKMachineTest, AdHeightFollowsTheHostsBannerAndTheScreen) {
    struct Case {
        float width, height;
        bool hostReports;
        float reported;
        float adHeight;
    };
    // The result is 1.43 times the reported height, with 50 as the least height before scaling: 60
    // x 1.43 = 85.8. On the tall frame the report is first multiplied by 1.69, before the minimum
    // applies: 60 x 1.69 x 1.43 = 145.002, while 20 x 1.69 = 33.8 is raised to 50 and gives 71.5.
    const Case cases[] = {
        {750, 1334, false, 0.f, 71.5f},          // no host method: the bridge's 50
        {750, 1334, true, 0.f, 71.5f},           // never less than 50
        {750, 1334, true, 60.f, 85.8f},
        {1080, 2340, true, 60.f, 145.002f},      // tall phones get a taller banner
        {1080, 2340, true, 20.f, 71.5f},         // 20 x 1.69 is still below 50
        {1536, 2048, true, 90.f, 128.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " reports " + std::to_string(c.reported));
        // A new registry for each case removes the banner method of the case before; otherwise a
        // case without a report would still find one.
        engine::JavaHost::setBackend(std::make_unique<engine::HostRegistry>());
        if (c.hostReports) reportBannerHeight(c.reported);
        useFrame(c.width, c.height);
        EXPECT_NEAR(RKMachine::getAdHeight(), c.adHeight, 1e-3);
    }
}

TEST_F(RKMachineTest, RandomIntegersStayInTheirRange) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = RKMachine::getRandIntRange(-3, 3);
        ASSERT_GE(v, 0);  // the absolute value: a range reaching below zero gives no negative number
        ASSERT_LE(v, 3);
        const int w = RKMachine::getRandIntRange(5, 9);
        ASSERT_GE(w, 5);
        ASSERT_LE(w, 9);
        seen.insert(w);
    }
    // Both bounds are included, so 5 to 9 gives five values, and 2000 draws are ample to meet them
    // all.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(RKMachine::getRandIntRange(7, 7), 7);
    EXPECT_EQ(RKMachine::getRandIntRange(5, 4), 5);  // an empty range gives its lower bound
    // The full int range holds 2^32 values, more than a 32-bit count can express, and INT_MIN has
    // no positive int counterpart. Neither may lead to a negative result.
    for (int i = 0; i < 100; ++i) ASSERT_GE(RKMachine::getRandIntRange(INT_MIN, INT_MAX), 0);
}

TEST_F(RKMachineTest, RandomIntWithTheUpperBoundFirst) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = RKMachine::getRandomInt(10.7f, 2.2f);  // n = trunc(8.5) = 8, from trunc(2.2) = 2
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 9);
        seen.insert(v);
    }
    // Unlike getRandIntRange, the upper bound is left out: eight values from 2 to 9, never 10.
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(RKMachine::getRandomInt(3.f, 3.f), 3);   // empty: the lower bound
    EXPECT_EQ(RKMachine::getRandomInt(1.f, 5.f), 5);   // bounds swapped: empty too
}

TEST_F(RKMachineTest, RandomFractionsAreHundredths) {
    std::set<int> hundredths;
    for (int i = 0; i < 5000; ++i) {
        const float f = RKMachine::getRandFloatRange_0_1();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 0.99f + 1e-6f);
        const float scaled = f * 100.f;
        ASSERT_NEAR(scaled, std::round(scaled), 1e-3) << f;
        // Rounded, not truncated, because a hundredth held in a float can scale to just under its
        // whole number and would then be counted as the one below.
        hundredths.insert(static_cast<int>(std::lround(scaled)));
    }
    // All of 0.00 to 0.99 turn up, about 50 times each in 5000 draws; 1.00 is never returned.
    EXPECT_EQ(hundredths.size(), 100u);
}

TEST_F(RKMachineTest, SplitTakesThePiecesBetweenDelimiters) {
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* text;
        Pieces pieces;
    };
    // A delimiter ends a piece, so one at the end of the text adds no empty piece, while one at
    // the start or two in a row do. Empty text has no pieces, but a lone delimiter has one empty
    // piece. A std::getline loop gives the same results.
    const Case cases[] = {
        {"a,b,", {"a", "b"}},
        {"", {}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"one", {"one"}},
        {",", {""}},
        {"x y,z", {"x y", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RKMachine::split(c.text, ','), c.pieces);
    }
}

TEST_F(RKMachineTest, BooleansFromText) {
    struct Case {
        const char* text;
        bool value;
    };
    // Only the exact spellings "true" and "TRUE" count as words; other text is true when it starts
    // with a number above zero. So "12abc" is true, while "True" and "true " with a trailing space
    // are false. Null is accepted and gives false.
    const Case cases[] = {{"true", true},  {"TRUE", true},   {"True", false}, {"tRUE", false}, {"2", true},
                          {"0", false},    {"-3", false},    {"yes", false},  {"", false},     {"12abc", true},
                          {"true ", false}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(RKMachine::getBoolFromeString(c.text), c.value);
    }
    EXPECT_EQ(RKMachine::getStringFromBool(true), "true");
    EXPECT_EQ(RKMachine::getStringFromBool(false), "false");
}

TEST_F(RKMachineTest, NumbersToAndFromText) {
    EXPECT_EQ(RKMachine::getStringFromInt(-42), "-42");
    EXPECT_EQ(RKMachine::getStringFromLongLong(9'000'000'000LL), "9000000000");
    // Parsing stops at the first character that is not part of the number, and text without a
    // leading number gives 0, which cannot be told apart from a real "0".
    EXPECT_EQ(RKMachine::getIntFromString("17 eggs"), 17);
    EXPECT_EQ(RKMachine::getIntFromString("eggs"), 0);
    EXPECT_EQ(RKMachine::getLongFromString("-123456"), -123456);
    EXPECT_FLOAT_EQ(RKMachine::getFloatFromString("2.5"), 2.5f);
    setClock(1'234'567'890);
    EXPECT_EQ(RKMachine::getRealTime(), 1'234'567'890);
}

TEST_F(RKMachineTest, ExtremesOfANodeList) {
    engine::RefPtr<engine::Node> a(engine::Node::create());
    engine::RefPtr<engine::Node> b(engine::Node::create());
    engine::RefPtr<engine::Node> c(engine::Node::create());
    a->setPosition(10, -5);
    b->setPosition(-2, 40);
    c->setPosition(10, 7);
    // The list holds bare pointers; the RefPtrs above keep the nodes alive. The largest x is
    // shared by a and c, and the y extremes come from b and a, so mixing up the axes would show.
    const std::vector<engine::Node*> nodes = {a.get(), b.get(), c.get()};
    EXPECT_FLOAT_EQ(RKMachine::getMaxPosXOfArr(nodes), 10.f);
    EXPECT_FLOAT_EQ(RKMachine::getMinPosXOfArr(nodes), -2.f);
    EXPECT_FLOAT_EQ(RKMachine::getMaxPosYOfArr(nodes), 40.f);
    EXPECT_FLOAT_EQ(RKMachine::getMinPosYOfArr(nodes), -5.f);
    EXPECT_FLOAT_EQ(RKMachine::getMaxPosYOfArr({c.get()}), 7.f);
    // An empty list has no extreme; the callers never ask, and get 0 rather than a crash.
    EXPECT_FLOAT_EQ(RKMachine::getMaxPosXOfArr({}), 0.f);
    EXPECT_FLOAT_EQ(RKMachine::getMinPosYOfArr({}), 0.f);
}

TEST_F(RKMachineTest, SwingingSpriteHitTest) {
    engine::RefPtr<engine::Node> rope(engine::Node::create());
    rope->setContentSize(engine::Size(20, 100));
    rope->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    rope->setPosition(100, 100);  // its box spans x 90..110, y 50..150
    engine::RefPtr<engine::Node> egg(engine::Node::create());
    egg->setContentSize(engine::Size(10, 10));

    // Unturned, the test point is 1.6 widths below the position: (100, 68); the reach is 10 + 5 - 10 = 5.
    struct Case {
        float x, y;
        bool hit;
    };
    // The distance from the test point decides: 4 is within the reach of 5, and 5.5 is not. (100,
    // 80) lies inside the rope's box but 12 away from the point, so being in the box is not
    // enough.
    const Case cases[] = {{100, 68, true}, {104, 68, true}, {100, 73.5f, false}, {100, 80, false}, {200, 68, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        egg->setPosition(c.x, c.y);
        EXPECT_EQ(RKMachine::detectCollisionBetweenTwoOscillateSprites(rope.get(), egg.get()), c.hit);
    }

    // Turned by 30 degrees the test point moves to about (60, 81.4), outside the rope's box: no hit even there.
    rope->setRotation(30);
    // The egg sits on the turned test point, so its distance is no obstacle; the miss comes from
    // the box condition.
    egg->setPosition(60, 81.4f);
    EXPECT_FALSE(RKMachine::detectCollisionBetweenTwoOscillateSprites(rope.get(), egg.get()));
    EXPECT_FALSE(RKMachine::detectCollisionBetweenTwoOscillateSprites(rope.get(), nullptr));
}

TEST_F(RKMachineTest, AnimationTakesTheNumberedFramesInOrderAndSkipsMissingOnes) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Holds the frames in the order of the names, so index 3 is blast_1 and index 4 is blast_3,
    // for the identity checks below. Inside this test the name hides the fixture's frames(n).
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
    for (const char* name : {"spark_01.png", "spark_02.png", "spark_03.png", "blast_1.png", "blast_3.png"}) {
        engine::Texture2D* texture = engine::Texture2D::create(name, 8, 8, nullptr);
        frames.emplace_back(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 8, 8), false, engine::Vec2(),
                                                        engine::Size(8, 8)));
        cache->addSpriteFrame(frames.back().get(), name);
    }

    engine::RefPtr<engine::Animate> sparks(RKMachine::createAnimate("spark_%02d.png", 1, 3, 0.15f));
    ASSERT_TRUE(sparks);
    const auto& shown = sparks->getAnimation()->getFrames();
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shown[i].get(), frames[i].get());
    EXPECT_FLOAT_EQ(sparks->getAnimation()->getDelayPerUnit(), 0.15f);

    // Numbers 1 to 4 are tried, both ends included. 2 and 4 are not in the cache, so blast_3 moves
    // up to second place and no gap is left.
    engine::RefPtr<engine::Animate> blast(RKMachine::createAnimate("blast_%d.png", 1, 4, 0.1f));
    ASSERT_EQ(blast->getAnimation()->getFrames().size(), 2u);
    EXPECT_EQ(blast->getAnimation()->getFrames()[1].get(), frames[4].get());
    // A first number above the last gives an animation without frames, not a null pointer.
    EXPECT_TRUE(RKMachine::createAnimate("spark_%02d.png", 3, 1, 0.1f)->getAnimation()->getFrames().empty());

    // The cache outlives the test, so the names are removed again to keep them from being found by
    // later tests.
    for (const char* name : {"spark_01.png", "spark_02.png", "spark_03.png", "blast_1.png", "blast_3.png"}) {
        cache->removeSpriteFrameByName(name);
    }
}

TEST_F(RKMachineTest, DebugRectIsAColourLayerTaggedWithItsZ) {
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    // The last argument serves as both z-order and tag, so the layer can be looked up by its z.
    // The rectangle's origin becomes the position, and the alpha of 128 arrives as the layer's
    // opacity.
    RKMachine::drawDebugRect(engine::Rect(12, 30, 40, 8), engine::Color4B(255, 0, 0, 128), parent.get(), 7);
    engine::Node* layer = parent->getChildByTag(7);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 7);
    EXPECT_EQ(layer->getPosition(), engine::Vec2(12, 30));
    EXPECT_EQ(layer->getContentSize(), engine::Size(40, 8));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(layer->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(layer->getOpacity(), 128);
    RKMachine::drawDebugRect(engine::Rect(0, 0, 1, 1), engine::Color4B::WHITE, nullptr, 1);  // no parent: nothing
}

TEST_F(RKMachineTest, GraySwitchTurnsTheSpritesGreyDrawingOnAndOff) {
    engine::RefPtr<engine::Sprite> sprite(engine::Sprite::create());
    RKMachine::setGrayShaderforSprite(sprite.get());
    EXPECT_TRUE(sprite->isGray());
    RKMachine::clearGrayShaderforSprite(sprite.get());
    EXPECT_FALSE(sprite->isGray());

    engine::RefPtr<engine::Node> parent(engine::Node::create());
    // The sprite needs a parent for its removal to be visible. The RefPtr holds its own reference,
    // so the sprite outlives being detached.
    parent->addChild(sprite.get());
    RKMachine::removeSpriteAndCleanUp(sprite.get());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

}  // namespace
