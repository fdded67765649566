// The node tree through the SDL renderer: full affine transforms reach the pixels.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Node.h"
#include "engine/Ref.h"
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

class NodeDrawingTest : public ::testing::TestWithParam<Backend> {
protected:
    // 200 × 200 pixels showing 100 × 100 design points.
    Offscreen frame{GetParam(), 200, 200, {100, 100}};
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_P(NodeDrawingTest, RotatedParentWithUnevenScaleSkewsItsChild) {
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

TEST_P(NodeDrawingTest, ChildrenDrawInZOrderWithCascadedOpacity) {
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

INSTANTIATE_TEST_SUITE_P(Backends, NodeDrawingTest, ::testing::Values(Backend::SdlSoftware, Backend::Engine),
                         [](const ::testing::TestParamInfo<Backend>& info) { return backendName(info.param); });

}  // namespace
}  // namespace hosttest
