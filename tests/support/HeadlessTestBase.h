#pragma once
// Shared fixture for tests that run the engine headless.
//
//   class MyTest : public test::HeadlessTestBase {};
//   TEST_F(MyTest, Something) { scene()->addChild(node); stepFrames(12); ... }
//
// SetUp resets the director and sets a 750×1334 frame, a 375×667 fixed-width design resolution and a content
// scale factor of 2; it runs an empty scene (`scene()`) and one first frame (dt = 0), so every frame that a
// test steps afterwards lasts exactly 1/60 s. Something started between two stepFrames calls is first
// stepped by the next frame. TearDown resets the director and empties the sprite-frame and texture caches.
//
// addFrame registers a size-only sprite frame (no pixels) under a name, in design points.

#include <gtest/gtest.h>

#include <string>

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"

namespace test {

class HeadlessTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director* director() const { return engine::Director::getInstance(); }
    engine::Scene* scene() const { return scene_; }
    // Runs n frames of 1/60 s.
    void stepFrames(int n);
    // Frames stepped since SetUp's first frame.
    int framesStepped() const { return framesStepped_; }
    // Queues a touch (design points) and runs the frame that delivers it.
    void touch(engine::TouchPhase phase, engine::Vec2 location, int id = 0);
    void tap(engine::Vec2 location, int id = 0);

public:
    static engine::SpriteFrame* addFrame(const std::string& name, float widthPoints, float heightPoints);

private:
    engine::Scene* scene_ = nullptr;
    int framesStepped_ = 0;
};

}  // namespace test
