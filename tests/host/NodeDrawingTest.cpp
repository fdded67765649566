// The node tree through the SDL renderer: full affine transforms reach the pixels.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "host/Offscreen.h"

namespace hosttest {
namespace {

using engine::Vec2;

constexpr Rgb kBackground{0, 0, 0}, kWhite{255, 255, 255};

// node → parent = translate · rotate (clockwise degrees) · scale, worked out by hand.
Vec2 place(Vec2 p, Vec2 position, float degrees, float sx, float sy) {
    const float r = degrees * static_cast<float>(M_PI) / 180.f;
    const float x = p.x * sx, y = p.y * sy;
    return {position.x + x * std::cos(r) + y * std::sin(r), position.y - x * std::sin(r) + y * std::cos(r)};
}

class NodeDrawingTest : public ::testing::Test {
protected:
    // 200 × 200 pixels showing 100 × 100 design points.
    Offscreen frame{200, 200, {100, 100}};
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(NodeDrawingTest, RotatedParentWithUnevenScaleSkewsItsChild) {
    // Parent at (50, 50), turned 30°, stretched 2 × 1. Child: a 20 × 20 white square centred on the parent's
    // origin, turned 45° in the parent. In the world it is a parallelogram, not a rectangle.
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    parent->setPosition(50, 50);
    parent->setRotation(30);
    parent->setScale(2.f, 1.f);
    engine::Sprite* square = engine::Sprite::create();
    square->setDrawsColorWhenEmpty(true);
    square->setContentSize({20, 20});
    square->setAnchorPoint({0.5f, 0.5f});
    square->setRotation(45);
    parent->addChild(square);
    parent->visit(frame.renderer(), engine::AffineTransform::identity());
    frame.capture();

    const Vec2 local[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    Vec2 world[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 inParent = place(local[i] - Vec2{10, 10}, {0, 0}, 45, 1, 1);
        world[i] = place(inParent, {50, 50}, 30, 2, 1);
    }
    // Skewed: the corner angles are far from square.
    const Vec2 e1 = world[1] - world[0], e2 = world[3] - world[0];
    const float cosine = e1.dot(e2) / (e1.length() * e2.length());
    ASSERT_GT(std::fabs(cosine), 0.3f);

    const Vec2 centre = (world[0] + world[2]) * 0.5f;
    EXPECT_EQ(frame.pixelAtDesign(centre), kWhite);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Just inside each corner (the sharp ones included), just beyond it, and beyond each edge's middle.
        const Vec2 towardCentre = (centre - world[i]) * 0.12f;
        EXPECT_EQ(frame.pixelAtDesign(world[i] + towardCentre), kWhite);
        EXPECT_EQ(frame.pixelAtDesign(world[i] - towardCentre), kBackground);
        const Vec2 edgeMiddle = (world[i] + world[(i + 1) % 4]) * 0.5f;
        EXPECT_EQ(frame.pixelAtDesign(edgeMiddle + (edgeMiddle - centre) * 0.15f), kBackground);
        EXPECT_EQ(frame.pixelAtDesign(edgeMiddle - (edgeMiddle - centre) * 0.15f), kWhite);
    }
}

TEST_F(NodeDrawingTest, ChildrenDrawInZOrderWithCascadedOpacity) {
    engine::RefPtr<engine::Node> root(engine::Node::create());
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(128);
    auto square = [](engine::Color3B color) {
        engine::Sprite* s = engine::Sprite::create();
        s->setDrawsColorWhenEmpty(true);
        s->setContentSize({40, 40});
        s->setColor(color);
        s->setAnchorPoint({0, 0});
        return s;
    };
    engine::Sprite* below = square({255, 0, 0});
    engine::Sprite* above = square({0, 0, 255});
    above->setPosition(20, 0);
    root->addChild(above, 2);  // added first, drawn last
    root->addChild(below, 1);
    root->visit(frame.renderer(), engine::AffineTransform::identity());
    frame.capture();
    EXPECT_TRUE(near(frame.pixelAtDesign({10, 20}), {128, 0, 0})) << frame.pixelAtDesign({10, 20});
    // The overlap: blue at half over red at half over black.
    EXPECT_TRUE(near(frame.pixelAtDesign({30, 20}), {64, 0, 128}, 4)) << frame.pixelAtDesign({30, 20});
    EXPECT_TRUE(near(frame.pixelAtDesign({50, 20}), {0, 0, 128})) << frame.pixelAtDesign({50, 20});
}

// The game's grey switch: a grey sprite shows the luminance of its picture, times its tint when that is a grey
// (the pressed look); its plain neighbour and a grey sprite's children keep their colours.
TEST_F(NodeDrawingTest, GreySpritesDrawTheLuminanceOfTheirTintedPicture) {
    auto picture = makeTexture(4, 4, [](int, int) { return engine::Color4B(200, 30, 30, 255); });
    engine::RefPtr<engine::Node> root(engine::Node::create());
    auto place = [&](engine::Node* parent, float x, bool gray, engine::Color3B tint) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(picture.get());
        sprite->setScale(5);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(x, 10);
        sprite->setGray(gray);
        sprite->setColor(tint);
        parent->addChild(sprite);
        return sprite;
    };
    engine::Sprite* grey = place(root.get(), 0, true, engine::Color3B::WHITE);
    place(root.get(), 25, false, engine::Color3B::WHITE);
    place(root.get(), 50, true, engine::Color3B::GRAY);
    place(grey, 0, false, engine::Color3B::WHITE)->setPosition(0, 6);  // 30 points above its grey parent
    root->visit(frame.renderer(), engine::AffineTransform::identity());
    frame.capture();
    // 0.299 R + 0.587 G + 0.114 B of (200, 30, 30), and of it × 166 / 255.
    EXPECT_TRUE(near(frame.pixelAtDesign({10, 20}), {81, 81, 81})) << frame.pixelAtDesign({10, 20});
    EXPECT_TRUE(near(frame.pixelAtDesign({35, 20}), {200, 30, 30})) << frame.pixelAtDesign({35, 20});
    EXPECT_TRUE(near(frame.pixelAtDesign({60, 20}), {53, 53, 53})) << frame.pixelAtDesign({60, 20});
    EXPECT_TRUE(near(frame.pixelAtDesign({10, 50}), {200, 30, 30})) << frame.pixelAtDesign({10, 50});
}

// A scroll view shows its container only inside its window, also when the container is moved and the view
// sits in a scaled parent; what is drawn after it is not clipped.
TEST_F(NodeDrawingTest, ScrollViewsClipTheirContainerToTheirWindow) {
    engine::RefPtr<engine::Node> root(engine::Node::create());
    engine::Node* holder = engine::Node::create();
    holder->setScale(2.f);
    holder->setPosition(10, 10);
    root->addChild(holder);
    engine::ScrollView* view = engine::ScrollView::create();
    view->setViewSize({20, 15});          // 40 × 30 points in the world, from (20, 20)
    view->setInnerContainerSize({60, 15});
    view->setPosition(5, 5);
    holder->addChild(view);
    auto strip = [](engine::Color3B color, float x) {
        engine::Sprite* s = engine::Sprite::create();
        s->setDrawsColorWhenEmpty(true);
        s->setAnchorPoint({0, 0});
        s->setContentSize({20, 40});      // taller than the window too
        s->setPosition(x, -10);
        s->setColor(color);
        return s;
    };
    view->addChild(strip({255, 0, 0}, 0));
    view->addChild(strip({0, 0, 255}, 20));
    view->getInnerContainer()->setPositionX(-10);  // the red strip half out to the left
    engine::Sprite* after = strip({0, 255, 0}, 80);
    root->addChild(after);
    root->visit(frame.renderer(), engine::AffineTransform::identity());
    frame.capture();
    struct Probe {
        Vec2 at;
        Rgb expected;
    };
    const Probe probes[] = {
        {{25, 35}, {255, 0, 0}},  // red, inside the window
        {{45, 35}, {0, 0, 255}},  // blue
        {{15, 35}, kBackground},  // left of the window, where the red strip also lies
        {{70, 35}, kBackground},  // right of the window, where blue continues
        {{45, 52}, kBackground},  // above the window
        {{45, 18}, kBackground},  // below it
        {{85, 5}, {0, 255, 0}},   // drawn after the view: whole
        {{85, 28}, {0, 255, 0}},
    };
    for (const Probe& p : probes) EXPECT_EQ(frame.pixelAtDesign(p.at), p.expected) << p.at.x << ", " << p.at.y;
}

// The offscreen frame is drawn in bands, each on its own thread: a scene of turned, scaled, tinted, grey and
// clipped pictures and solid quads that cross every band edge comes out pixel for pixel as one band draws it,
// whatever the band count.
TEST(OffscreenBands, DrawTheSamePixelsAsOneRenderer) {
    auto picture = makeTexture(24, 16, [](int x, int y) {
        return engine::Color4B(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 15), 200,
                               static_cast<uint8_t>((x + y) % 5 == 0 ? 0 : 255));
    });
    auto drawScene = [&](engine::FrameRenderer& renderer) {
        engine::RefPtr<engine::Node> root(engine::Node::create());
        for (int i = 0; i < 30; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(picture.get());
            sprite->setPosition(static_cast<float>(7 + (i * 23) % 90), static_cast<float>(5 + (i * 37) % 95));
            sprite->setRotation(static_cast<float>(i * 13 % 90 == 0 ? 0 : i * 29));
            sprite->setScale(0.6f + static_cast<float>(i % 4) * 0.35f, 1.f + static_cast<float>(i % 3) * 0.4f);
            sprite->setColor({static_cast<uint8_t>(255 - i * 5), 255, static_cast<uint8_t>(100 + i * 5)});
            sprite->setOpacity(static_cast<uint8_t>(i % 2 ? 255 : 170));
            sprite->setGray(i % 7 == 3);
            root->addChild(sprite, i % 5);
        }
        engine::Sprite* band = engine::Sprite::create();
        band->setDrawsColorWhenEmpty(true);
        band->setContentSize({80, 9});
        band->setPosition(10, 41);
        band->setColor({30, 200, 90});
        band->setOpacity(120);
        root->addChild(band, 3);
        renderer.beginFrame(engine::Color4B(20, 20, 40, 255));
        root->visit(renderer, engine::AffineTransform::identity());
        renderer.pushClip({12.5f, 30.25f, 61, 37});
        root->visit(renderer, engine::AffineTransform{1.f, 0.f, 0.f, 1.f, 3.f, -2.f});
        renderer.popClip();
    };
    Offscreen reference(200, 200, {100, 100}, 1);
    drawScene(reference.renderer());
    reference.capture();
    for (int bands : {2, 3, 8, 13}) {
        SCOPED_TRACE(bands);
        Offscreen banded(200, 200, {100, 100}, bands);
        drawScene(banded.renderer());
        banded.capture();
        int differing = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (banded.pixel(x, y) != reference.pixel(x, y) && differing++ < 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << banded.pixel(x, y) << " vs "
                                  << reference.pixel(x, y);
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
    engine::AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace hosttest
