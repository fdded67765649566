// Transforms, bounding boxes, space conversion and the fixed-width resolution.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "support/HeadlessTestBase.h"

using namespace engine;

namespace {

// Checks where nodes end up: local points mapped to world space and back, bounding boxes in parent
// space, and the sizes the director and textures derive from pixels. Tests build small node trees,
// set anchor, position, rotation and scale, then compare the results with figures worked out by
// hand. The transform checks allow a small tolerance, since float sines and products rarely land
// on round numbers. Tables of cases name the failing row through SCOPED_TRACE.
class NodeGeometry : public test::HeadlessTestBase {};

// Compares each axis on its own with an absolute tolerance. A failure is reported at these lines
// rather than at the caller, so loops add a SCOPED_TRACE to show which case broke.
void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(NodeGeometry, ChildPositionsCountFromTheParentsBottomLeftWhateverItsAnchor) {
    Sprite* parent = Sprite::create();
    parent->setContentSize({40, 20});
    parent->setPosition(100, 100);
    scene()->addChild(parent);
    Node* child = Node::create();
    child->setPosition(40, 0);
    parent->addChild(child);
    // The sprite is centred on (100, 100), so its bottom-left is (80, 90), and adding the child's
    // (40, 0) gives (120, 90).
    expectNear(child->convertToWorldSpace({0, 0}), {120, 90});

    // With the anchor at the corner the bottom-left becomes (100, 100), so the same child lands at
    // (140, 100) without being moved itself.
    parent->setAnchorPoint({0, 0});
    expectNear(child->convertToWorldSpace({0, 0}), {140, 100});
}

TEST_F(NodeGeometry, RotationIsClockwiseInDegrees) {
    struct Case {
        float degrees;
        Vec2 localUp;  // where the local (0, 1) lands, relative to the node's origin in world space
    };
    // 270 and -90 degrees must agree, which shows that angles beyond half a turn need no
    // normalising by the caller.
    const Case cases[] = {{0, {0, 1}}, {90, {1, 0}}, {180, {0, -1}}, {-90, {-1, 0}}, {270, {-1, 0}}};
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setPosition(50, 50);
        node->setRotation(c.degrees);
        // Subtracting the mapped origin cancels the node's position and leaves the rotation alone.
        Vec2 moved = node->convertToWorldSpace({0, 1}) - node->convertToWorldSpace({0, 0});
        SCOPED_TRACE(c.degrees);
        expectNear(moved, c.localUp);
    }
}

TEST_F(NodeGeometry, BoundingBoxIsTheTransformedContentRectInParentSpace) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // A 40×20 node at (100, 100).
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {80, 90, 40, 20}},
        {"scale 1.15", {0.5f, 0.5f}, 1.15f, 1.15f, 0, {77, 88.5f, 46, 23}},
        {"bottom-left anchor", {0, 0}, 1, 1, 0, {100, 100, 40, 20}},
        {"pivot outside (1.25, 0.5)", {1.25f, 0.5f}, 1, 1, 0, {50, 90, 40, 20}},
        {"rotated 90", {0.5f, 0.5f}, 1, 1, 90, {90, 80, 20, 40}},
        {"x scale only", {0, 0}, 2, 1, 0, {100, 100, 80, 20}},
        {"mirrored", {0, 0}, -1, 1, 0, {60, 100, 40, 20}},
    };
    // Worked example for the 1.15 scale: 40 × 1.15 = 46 wide, so the left edge is 100 - 23 = 77.
    // For the outside pivot the left edge is 100 - 1.25 × 40 = 50. Mirroring runs the box from 100
    // back to 60, yet the width must still come out as a positive 40.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setContentSize({40, 20});
        node->setAnchorPoint(c.anchor);
        node->setPosition(100, 100);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        Node* child = Node::create();
        child->setContentSize({500, 500});
        node->addChild(child);  // children do not widen the box
        Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3f);
        EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3f);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3f);
    }
}

// The uneven scale on a, applied over the rotation of b, skews the combined transform, so undoing
// rotation and scale separately would not invert it.
TEST_F(NodeGeometry, WorldAndNodeSpaceConversionsAreInverseThroughAChain) {
    Node* a = Node::create();
    a->setContentSize({200, 100});
    a->setAnchorPoint({0.5f, 0.5f});
    a->setPosition(180, 300);
    a->setRotation(30);
    a->setScale(1.5f, 0.75f);
    Node* b = Node::create();
    b->setContentSize({30, 60});
    b->setAnchorPoint({0.5f, 0.95f});
    b->setPosition(20, -10);
    b->setRotation(-115);
    b->setScale(0.8f);
    a->addChild(b);
    scene()->addChild(a);
    for (Vec2 p : {Vec2{0, 0}, Vec2{7, -3}, Vec2{-250, 400}}) {
        expectNear(b->convertToNodeSpace(b->convertToWorldSpace(p)), p, 1e-3f);
        expectNear(b->convertToWorldSpace(b->convertToNodeSpace(p)), p, 1e-3f);
    }
    // The anchor-relative variants differ by the anchor point.
    expectNear(b->convertToWorldSpaceAR({0, 0}), b->convertToWorldSpace(b->getAnchorPointInPoints()));
    // The child's bounding box (parent space) holds every corner of the child, and touches each side.
    Rect box = b->getBoundingBox();
    // Start values far outside the node's coordinates, so the first corner replaces both.
    float minX = 1e9f, maxX = -1e9f;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{30, 0}, Vec2{0, 60}, Vec2{30, 60}}) {
        Vec2 inParent = a->convertToNodeSpace(b->convertToWorldSpace(corner));
        // Grows the box by 1e-3 on each side: the origin moves back by that much, so the size
        // needs twice as much to push out the far edges too.
        EXPECT_TRUE(Rect(box.origin - Vec2{1e-3f, 1e-3f}, {box.size.width + 2e-3f, box.size.height + 2e-3f})
                        .containsPoint(inParent));
        minX = std::min(minX, inParent.x);
        maxX = std::max(maxX, inParent.x);
    }
    // Containment alone would also pass for a box that is too large; matching the extreme corners
    // pins its left and right edges.
    EXPECT_NEAR(minX, box.getMinX(), 1e-3f);
    EXPECT_NEAR(maxX, box.getMaxX(), 1e-3f);
}

TEST_F(NodeGeometry, FixedWidthKeepsTheWidthAndDoesNotRoundTheHeight) {
    struct Case {
        float frameW, frameH, designW, designH;
        Size visible;
    };
    const Case cases[] = {
        {1080, 2340, 375, 667, {375, 812.5f}},
        {750, 1334, 375, 667, {375, 667}},
        {1080, 1920, 375, 667, {375, 666.6667f}},
        {1536, 2048, 375, 667, {375, 500}},
        {2340, 1080, 667, 375, {667, 307.8462f}},
    };
    // Visible height is the frame height times design width over frame width: 2340 × 375 / 1080 =
    // 812.5. The design height does not enter into it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameW);
        director()->setFrameSize(c.frameW, c.frameH);
        director()->setDesignResolutionSize(c.designW, c.designH, ResolutionPolicy::FixedWidth);
        EXPECT_FLOAT_EQ(director()->getVisibleSize().width, c.visible.width);
        EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-3f);
        EXPECT_EQ(director()->getWinSize(), director()->getVisibleSize());
        EXPECT_EQ(director()->getFrameSize(), Size(c.frameW, c.frameH));
    }
}

TEST_F(NodeGeometry, ContentScaleFactorTurnsPixelsIntoPoints) {
    // A map of 10 tiles of 74 px is 370 points wide at a scale factor of 2.
    auto* texture = Texture2D::create("map", 740, 148, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(370, 74));
    // Here the size is given in points and the frame reports pixels, so 37 × 41 doubles to 74 ×
    // 82, while the sprite's content size stays in points.
    SpriteFrame* frame = addFrame("egg_1.png", 37, 41);
    EXPECT_EQ(frame->getOriginalSizeInPixels(), Size(74, 82));
    Sprite* egg = Sprite::createWithSpriteFrameName("egg_1.png");
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->getContentSize(), Size(37, 41));
}

TEST_F(NodeGeometry, FramePixelsMapToDesignPointsWithTheOriginBottomLeft) {
    director()->setFrameSize(1080, 2340);
    director()->setDesignResolutionSize(375, 667, ResolutionPolicy::FixedWidth);
    // Frame y grows downwards and design y upwards, so the frame's top-left maps to the full
    // height, 812.5. The midpoint gives 812.5 - 1170 × 375 / 1080 = 406.25.
    expectNear(director()->convertFrameToDesign({0, 0}), {0, 812.5f}, 1e-3f);
    expectNear(director()->convertFrameToDesign({1080, 2340}), {375, 0}, 1e-3f);
    expectNear(director()->convertFrameToDesign({540, 1170}), {187.5f, 406.25f}, 1e-3f);
}

}  // namespace
