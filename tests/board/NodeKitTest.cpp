#include <gtest/gtest.h>

#include <cmath>

#include "board/NodeKit.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace {

struct BoxCase {
    float rotation, scaleX, scaleY;
    engine::Vec2 anchor, position;
    engine::Size size;
};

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
        engine::RefPtr<engine::Node> held(engine::Node::create());
        engine::Node& node = *held;
        node.setRotation(c.rotation);
        node.setScaleX(c.scaleX);
        node.setScaleY(c.scaleY);
        node.setAnchorPoint(c.anchor);
        node.setContentSize(c.size);
        node.setPosition(c.position);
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

}  // namespace
