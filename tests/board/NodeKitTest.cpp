#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "board/NodeKit.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace {

struct BoxCase {
    float rotation, scaleX, scaleY;
    engine::Vec2 anchor, position;
    engine::Size size;
};

engine::RefPtr<engine::Node> nodeOf(const BoxCase& c) {
    engine::RefPtr<engine::Node> node(engine::Node::create());
    node->setRotation(c.rotation);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setPosition(c.position);
    return node;
}

// The rope reads box bottoms its own way: they must be the box's, turned or not, mirrored, squashed to nothing.
TEST(NodeKit, BoxBottomIsTheBoundingBoxBottom) {
    const BoxCase cases[] = {
        {0.f, 1.15f, 1.15f, {0.5f, 0.5f}, {187.5f, 512.3f}, {34.f, 36.f}},
        {-0.f, 1.15f, 1.15f, {0.5f, 0.5f}, {10.f, -0.f}, {34.f, 36.f}},
        {0.f, -1.f, 2.f, {0.f, 1.f}, {-3.f, 40.f}, {20.f, 10.f}},
        {0.f, 1.f, -1.5f, {0.25f, 0.75f}, {7.f, 7.f}, {20.f, 10.f}},
        {0.f, 0.f, 0.f, {0.5f, 0.5f}, {1.f, 2.f}, {20.f, 10.f}},
        {0.f, 1.f, 1.f, {0.5f, 0.5f}, {1.f, 2.f}, {0.f, 0.f}},
        {0.f, 1e30f, 1e30f, {0.5f, 0.5f}, {1.f, 2.f}, {1e10f, 1e10f}},
        {30.f, 1.15f, 1.15f, {0.5f, 0.5f}, {187.5f, 512.3f}, {34.f, 36.f}},
        {-90.f, 2.f, 0.5f, {0.f, 0.f}, {5.f, 5.f}, {10.f, 30.f}},
        {180.f, 1.f, 1.f, {1.f, 1.f}, {0.f, 0.f}, {3.f, 4.f}},
    };
    for (const BoxCase& c : cases) {
        engine::RefPtr<engine::Node> held = nodeOf(c);
        engine::Node& node = *held;
        const float expected = node.getBoundingBox().getMinY();
        const float bottom = NodeKit::boxBottom(node);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(bottom)) << c.rotation << " " << c.scaleY;
        } else {
            EXPECT_EQ(bottom, expected) << c.rotation << " " << c.scaleY << " " << c.position.y;
        }
    }
    engine::AutoreleasePool::current().drain();  // no director runs frames here
}

// The rope's quick test must answer as the box bottom does, for eggs far from the line and for lines a float
// away from the bottom: a wall of eggs scaled, squashed, mirrored and turned, at heights small and large, in runs
// of one shape (the test keeps the last shape's reach) turned and placed differently.
TEST(NodeKit, BoxBottomTestAnswersAsTheBoxBottom) {
    std::mt19937 draw(7);
    const auto pick = [&draw](float low, float high) { return std::uniform_real_distribution<float>(low, high)(draw); };
    const float rotations[] = {0.f, -0.f, 180.f, 90.f, -90.f, 0.f, -30.f, 12.5f};
    std::vector<BoxCase> wall;
    for (int i = 0; i < 1000; ++i) {
        const float scale = i % 2 == 0 ? 1.15f : pick(-3.f, 3.f);
        const float magnitude = i % 4 == 0 ? 1e6f : (i % 4 == 1 ? 1e-3f : 800.f);
        // Squashed flat across (no width), an unturned egg's lowest corner is right at the quick test's bound.
        const bool flat = i % 7 == 0;
        BoxCase shape{0.f, flat ? 0.f : scale, i % 5 == 0 ? scale : pick(-3.f, 3.f),
                      {pick(-0.5f, 1.5f), pick(-0.5f, 1.5f)}, {}, {pick(0.f, 60.f), pick(0.f, 60.f)}};
        // Every other run takes the last shape with one measure changed, much larger.
        if (i % 2 == 1) {
            shape = wall.back();
            float* measures[] = {&shape.scaleX, &shape.scaleY, &shape.anchor.x, &shape.anchor.y, &shape.size.width,
                                 &shape.size.height};
            *measures[static_cast<size_t>(i / 2) % std::size(measures)] += 50.f;
        }
        for (int k = 0; k <= i % 4; ++k) {
            BoxCase egg = shape;
            const size_t turn = draw() % (std::size(rotations) + 4);
            egg.rotation = turn < std::size(rotations) ? rotations[turn] : pick(-360.f, 360.f);
            egg.position = {pick(-magnitude, magnitude), pick(-magnitude, magnitude)};
            wall.push_back(egg);
        }
    }
    wall.push_back({0.f, -0.f, 1.f, {0.5f, 0.5f}, {0.f, 3.f}, {34.f, 36.f}});
    wall.push_back({0.f, 0.f, 1.f, {0.5f, 0.5f}, {0.f, 3.f}, {34.f, 36.f}});
    wall.push_back({0.f, 0.f, 0.f, {0.5f, 0.5f}, {0.f, 0.f}, {34.f, 36.f}});
    wall.push_back({0.f, 1e30f, 1e30f, {0.5f, 0.5f}, {1.f, 2.f}, {1e10f, 1e10f}});
    wall.push_back({0.f, 1.f, 1.f, {0.5f, 0.5f}, {0.f, NAN}, {34.f, 36.f}});
    wall.push_back({0.f, 1.f, 1.f, {0.5f, 0.5f}, {0.f, INFINITY}, {34.f, 36.f}});
    wall.push_back({0.f, 1.f, 1.f, {NAN, 0.5f}, {0.f, 4.f}, {34.f, 36.f}});
    wall.push_back({0.f, 1.f, 1.f, {0.5f, 0.5f}, {0.f, 1e-40f}, {1e-39f, 1e-39f}});
    // Each line is asked of the egg before (its shape was the last asked), then of the egg (same line, its own
    // shape), as a pass over a wall asks.
    NodeKit::BoxBottomTest test;
    int differing = 0;
    engine::RefPtr<engine::Node> before = nodeOf(wall.front());
    for (const BoxCase& c : wall) {
        engine::RefPtr<engine::Node> held = nodeOf(c);
        const float bottom = NodeKit::boxBottom(*held);
        const float y = c.position.y;
        std::vector<float> lines = {bottom, std::nextafter(bottom, -INFINITY), std::nextafter(bottom, INFINITY),
                                    bottom - 1.f, bottom + 1.f, y, y - 3.f, y - 200.f, y + 5.f, -INFINITY, INFINITY, NAN};
        for (int k = 0; k < 8; ++k) lines.push_back(pick(-1e6f, 1e6f));
        for (float line : lines) {
            for (const engine::Node* node : {before.get(), held.get()}) {
                const float expected = NodeKit::boxBottom(*node);
                if (test.above(*node, line) != (expected > line)) {
                    ++differing;
                    ADD_FAILURE() << "rotation " << node->getRotation() << " scale " << node->getScaleX() << "x"
                                  << node->getScaleY() << " at y " << node->getPositionY() << ": bottom " << expected
                                  << " against line " << line;
                }
            }
        }
        before = held;
    }
    EXPECT_EQ(differing, 0);
    engine::AutoreleasePool::current().drain();
}

}  // namespace
