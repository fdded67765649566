// Slider, progress timer, scroll view and nine-slice sprite.

#include <gtest/gtest.h>

#include "engine/Actions.h"
#include "engine/ControlSlider.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "widgets/EngineTestSupport.h"

using namespace engine;

namespace {

// Checks four controls through their public calls, simulated touches, stepped frames and recorded
// drawing. The fixture registers sprite frames of known sizes before each test, and the expected
// positions and rectangles follow from those sizes by simple arithmetic. Controls that need
// touches, actions or timed scrolling are first added to the running scene; the nine-slice sprite
// and the first progress bar checks work without it.
class ControlsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        addFrame("setting_slider_bar.png", 200, 20);
        addFrame("setting_slider_thump.png", 30, 30);
        addFrame("progress_bar.png", 20, 100);
        addFrame("popup_frame.png", 30, 30);
    }
    ControlSlider* slider() {
        ControlSlider* s = ControlSlider::create("setting_slider_bar.png", "setting_slider_bar.png", "setting_slider_thump.png");
        s->setPosition(200, 300);  // spans x 100..300
        scene->addChild(s);
        return s;
    }
};

TEST_F(ControlsTest, SliderClampsAndReportsEveryChange) {
    ControlSlider* s = slider();
    std::vector<float> values;
    s->addTargetWithActionForControlEvents([&](Ref* sender, ControlSlider::EventType event) {
        EXPECT_EQ(sender, s);
        EXPECT_EQ(event, ControlSlider::EventType::VALUE_CHANGED);
        // Read from inside the callback, so the slider must already hold its new value when it
        // reports the change.
        values.push_back(s->getValue());
    });
    s->setValue(-5);   // already 0: no change
    s->setValue(150);  // clamped to 100
    s->setValue(100);  // no change
    s->setValue(35);
    EXPECT_EQ(values, (std::vector<float>{100, 35}));
    // The thumb sits at the value's place along the bar, the progress fills up to it.
    EXPECT_FLOAT_EQ(s->getThumbSprite()->getPositionX(), 0.35f * 200);
    EXPECT_FLOAT_EQ(s->getProgressTimer()->getPercentage(), 35.f);
}

TEST_F(ControlsTest, SliderKeepsAFloatPercentExact) {
    ControlSlider* s = slider();
    float volume = 0.9f;
    s->setValue(volume * 100);  // float arithmetic: exactly 90, where double arithmetic gives 89.99999…
    EXPECT_EQ(s->getValue(), 90.f);
    // The cast truncates, so a value even slightly under 90 would show as 89.
    EXPECT_EQ(int(s->getValue()), 90);
    s->setValue(0.35f * 100);
    EXPECT_EQ(int(s->getValue()), 35);
    EXPECT_FLOAT_EQ(s->getValue() / 100, 0.35f);
}

TEST_F(ControlsTest, SliderFollowsADrag) {
    ControlSlider* s = slider();
    int changes = 0;
    s->addTargetWithActionForControlEvents([&](Ref*, ControlSlider::EventType) { ++changes; });
    touch(engine::TouchPhase::Began, Vec2(150, 300));  // a quarter along
    EXPECT_FLOAT_EQ(s->getValue(), 25.f);
    // The bar starts at x 100 and is 200 wide, so x 250 is 150 / 200 = 75 percent. The 5 points of
    // vertical movement have no effect.
    touch(engine::TouchPhase::Moved, Vec2(250, 305));
    EXPECT_FLOAT_EQ(s->getValue(), 75.f);
    touch(engine::TouchPhase::Moved, Vec2(400, 305));  // past the end
    EXPECT_FLOAT_EQ(s->getValue(), 100.f);
    touch(engine::TouchPhase::Ended, Vec2(400, 305));
    // One change for each of the three positions; lifting the finger where it already was adds
    // none.
    EXPECT_EQ(changes, 3);

    touch(engine::TouchPhase::Began, Vec2(150, 400));  // off the bar: ignored
    touch(engine::TouchPhase::Ended, Vec2(150, 400));
    s->setVisible(false);
    touch(engine::TouchPhase::Began, Vec2(150, 300));  // hidden: ignored
    touch(engine::TouchPhase::Ended, Vec2(150, 300));
    // Had either ignored touch been taken, x 150 would have set the value to 25.
    EXPECT_FLOAT_EQ(s->getValue(), 100.f);
}

TEST_F(ControlsTest, ProgressBarFillsFromTheMidpointAlongTheRate) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("progress_bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint is the spot the fill grows from, in fractions of the size, and the change rate
    // picks the axis that grows. Here that is upwards from the bottom edge.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    EXPECT_EQ(bar->getContentSize(), Size(20, 100));
    bar->setPercentage(25);
    EXPECT_EQ(bar->shownRect(), Rect(0, 0, 20, 25));  // bottom quarter, full width
    bar->setPercentage(150);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);

    bar->setMidpoint(Vec2(1, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    // Half of the 20 point width is 10, and with the midpoint at the right edge the shown part
    // runs from x 10 to 20.
    EXPECT_EQ(bar->shownRect(), Rect(10, 0, 10, 100));  // grows leftwards from the right edge

    // Driven by ProgressTo.
    bar->setPercentage(0);
    scene->addChild(bar);
    bar->runAction(ProgressTo::create(1.f, 100));
    stepFrames(30);
    // A stepped frame is 1/60 second, so 30 frames are half of the one-second action.
    EXPECT_NEAR(bar->getPercentage(), 50.f, 0.01f);
    stepFrames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
}

TEST_F(ControlsTest, ScrollViewScrollsToAPercentOverTime) {
    ScrollView* view = ScrollView::create();
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setViewSize(Size(300, 200));
    view->setInnerContainerSize(Size(1000, 200));
    view->setPosition(50, 100);
    scene->addChild(view);
    Node* child = Node::create();
    view->addChild(child);
    // Children added to the view go into its inner container, which is why they move when it
    // scrolls.
    EXPECT_EQ(child->getParent(), view->getInnerContainer());

    view->scrollToPercentHorizontal(50, 0.1f, true);
    stepFrames(1);
    // The container can travel 1000 − 300 = 700 points, always to the left, so 50 percent ends at
    // −350. After one frame it must not have arrived.
    EXPECT_GT(view->getInnerContainer()->getPositionX(), -350.f);  // on its way
    // A scroll of 0.1 seconds takes six frames; with the one above, this makes seven and leaves
    // one to spare.
    stepFrames(6);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionX(), -350.f);
    view->scrollToPercentHorizontal(100, 0.f, false);
    // A duration of 0 takes effect at once, with no frame stepped in between.
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionX(), -700.f);
    view->scrollToPercentHorizontal(0, 0.1f, false);
    stepFrames(7);
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().width, 1000.f);
}

TEST_F(ControlsTest, ScrollViewDragsWithinBoundsAndClipsToItsWindow) {
    ScrollView* view = ScrollView::create();
    view->setViewSize(Size(300, 200));
    view->setInnerContainerSize(Size(1000, 200));
    view->setPosition(50, 100);
    scene->addChild(view);
    touch(engine::TouchPhase::Began, Vec2(200, 200));
    touch(engine::TouchPhase::Moved, Vec2(100, 230));  // horizontal only
    EXPECT_EQ(view->getInnerContainer()->getPosition(), Vec2(-100, 0));
    touch(engine::TouchPhase::Moved, Vec2(-900, 230));
    // The finger is now 1100 points left of where it began, but the container stops at 300 − 1000
    // = −700, where its right end meets the window's.
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionX(), -700.f);
    touch(engine::TouchPhase::Moved, Vec2(2000, 230));
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionX(), 0.f);
    touch(engine::TouchPhase::Ended, Vec2(2000, 230));
    // The window spans x 50 to 350, so a touch that begins at x 10 misses it, and the moves that
    // follow must not scroll.
    touch(engine::TouchPhase::Began, Vec2(10, 200));  // outside the window: not a drag
    touch(engine::TouchPhase::Moved, Vec2(-200, 200));
    touch(engine::TouchPhase::Ended, Vec2(-200, 200));
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionX(), 0.f);

    enginetest::RecordingRenderer renderer;
    scene->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.clips.size(), 1u);
    EXPECT_EQ(renderer.clips[0], Rect(50, 100, 300, 200));
    // The single clip is matched by a single pop, so the clip does not reach whatever is drawn
    // after the view.
    EXPECT_EQ(renderer.pops, 1);
}

TEST_F(ControlsTest, NineSliceKeepsCornersAndStretchesTheRest) {
    Scale9Sprite* frame = Scale9Sprite::create("popup_frame.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getCapInsets(), Rect(10, 10, 10, 10));  // the middle third
    frame->setContentSize(Size(45, 52.5f));                   // 1.5 × width, 1.75 × height
    auto slices = frame->slices();
    // Slices run row by row from the bottom left: 0 is that corner, 4 the centre and 8 the top
    // right corner.
    ASSERT_EQ(slices.size(), 9u);
    EXPECT_EQ(slices[0].destination, Rect(0, 0, 10, 10));      // bottom-left corner, unscaled
    EXPECT_EQ(slices[4].source, Rect(10, 10, 10, 10));
    // The corners keep their 10 points on each side, which leaves 45 − 20 = 25 by 52.5 − 20 = 32.5
    // for the centre.
    EXPECT_EQ(slices[4].destination, Rect(10, 10, 25, 32.5f));  // the centre stretches both ways
    EXPECT_EQ(slices[8].destination, Rect(35, 42.5f, 10, 10));
    frame->setPosition(100, 100);
    // The frame is centred on its position: 100 − 45 / 2 = 77.5 and 100 − 52.5 / 2 = 73.75.
    EXPECT_EQ(frame->getBoundingBox(), Rect(77.5f, 73.75f, 45, 52.5f));

    // Smaller than its corners: they shrink instead of overlapping.
    frame->setContentSize(Size(10, 10));
    slices = frame->slices();
    // Two corners need 20 points but only 10 are there, so each is halved to 5.
    EXPECT_EQ(slices.front().destination, Rect(0, 0, 5, 5));
    EXPECT_EQ(slices.back().destination, Rect(5, 5, 5, 5));

    EXPECT_EQ(Scale9Sprite::create("no_such_frame.png"), nullptr);
}

}  // namespace
