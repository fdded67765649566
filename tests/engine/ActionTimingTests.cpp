// When actions run: first step in the next frame, exact frame counts at 1/60 s, zero-length actions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/HeadlessTestBase.h"

using namespace engine;

namespace {

// Steps an Animate the general interval way, updating it on every step: the reference for Animate's own step.
class EveryStep : public ActionInterval {
public:
    // Takes over the Animate's duration and hands the new action to the autorelease pool, so it
    // lives on only if something retains it.
    static EveryStep* create(Animate* inner) {
        auto* action = new EveryStep();
        action->inner_ = inner;
        action->initWithDuration(inner->getDuration());
        action->autorelease();
        return action;
    }
    // The inner Animate is cloned too, since sharing it would mix the elapsed time of two runs.
    EveryStep* clone() const override { return create(inner_->clone()); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // The inner action needs the target as well, because it is the one that changes the
        // sprite's picture.
        inner_->startWithTarget(target);
    }
    void step(float dt) override {
        // The qualified name bypasses virtual dispatch, so the base class step runs in place of
        // Animate's own. The time and done flag are then copied out, because the surrounding
        // RepeatForever sees only this wrapper.
        inner_->ActionInterval::step(dt);
        elapsed_ = inner_->getElapsed();
        done_ = inner_->isDone();
    }

private:
    RefPtr<Animate> inner_;
};

class ActionTiming : public test::HeadlessTestBase {
protected:
    Node* runningNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
    // Steps until `fired` is set; returns the frame it happened in (or -1 after `limit` frames).
    int frameWhen(const bool& fired, int limit = 2000) {
        // Frames are numbered from this call, so the first step made here is frame 1.
        for (int frame = 1; frame <= limit; ++frame) {
            stepFrames(1);
            if (fired) return frame;
        }
        return -1;
    }
};

TEST_F(ActionTiming, DelayThenCallbackFiresInTheExpectedFrame) {
    struct Case {
        float delay;
        int frame;
    };
    // The expected frame is the delay times 60, rounded up and at least 1: 0.75 s gives 45, and a
    // zero delay still waits for frame 1.
    const Case cases[] = {{0.f, 1},   {1.f / 60.f, 1}, {0.1f, 6},  {0.2f, 12},
                          {0.3f, 18}, {0.75f, 45},     {1.5f, 90}, {1.9f, 114}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Node* node = runningNode();
        bool fired = false;
        node->runAction(Sequence::create(DelayTime::create(c.delay), CallFunc::create([&] { fired = true; })));
        EXPECT_FALSE(fired);  // never synchronously inside runAction
        EXPECT_EQ(frameWhen(fired), c.frame);
        // Checks the table against the formula. The small subtraction absorbs float error: 0.1f *
        // 60 is slightly above 6 and would otherwise round up to 7.
        EXPECT_EQ(std::max(1, static_cast<int>(std::ceil(60.0 * c.delay - 1e-4))), c.frame);
    }
}

TEST_F(ActionTiming, AnActionStartedDuringAFrameWaitsForTheNextOne) {
    Node* node = runningNode();
    int firstStepFrame = 0;
    // Started from inside another action's callback (frame 1): its zero-length callback runs in frame 2.
    node->runAction(CallFunc::create([&] {
        // Inside a callback framesStepped() does not yet include the frame in progress, hence the
        // + 1.
        node->runAction(CallFunc::create([&] { firstStepFrame = framesStepped() + 1; }));
    }));
    stepFrames(1);
    EXPECT_EQ(firstStepFrame, 0);
    stepFrames(1);
    EXPECT_EQ(firstStepFrame, 2);
}

TEST_F(ActionTiming, TypewriterLettersAppearOnTheirOwnFrames) {
    const std::string text = "Round Clear Bonus";
    std::vector<Node*> letters;
    std::vector<int> shownIn(text.size(), -1);
    // 17 characters leave 16 gaps in one second, so letters are 0.0625 s or 3.75 frames apart. The
    // division needs a text of at least two characters.
    const float perLetter = 1.f / static_cast<float>(text.size() - 1);
    for (size_t i = 0; i < text.size(); ++i) {
        Node* letter = runningNode();
        letter->setOpacity(0);
        // The zero-length fade and scale run in the same frame in which the delay ends, so they
        // add no frame of their own.
        letter->runAction(Sequence::create(DelayTime::create(perLetter * static_cast<float>(i)), FadeIn::create(0),
                                           ScaleTo::create(0, 1.f)));
        letters.push_back(letter);
    }
    for (int frame = 1; frame <= 80; ++frame) {
        stepFrames(1);
        for (size_t i = 0; i < letters.size(); ++i) {
            // Records only the first frame at full opacity; -1 marks a letter not shown yet.
            if (shownIn[i] < 0 && letters[i]->getOpacity() == 255) shownIn[i] = frame;
        }
    }
    for (size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(i);
        // Rounding up gives uneven gaps: letter 1 appears in frame 4, letter 2 in 8, letter 4 in
        // 15 and letter 16 in 60. Letter 0 has no delay but still waits for frame 1.
        EXPECT_EQ(shownIn[i], std::max(1, static_cast<int>(std::ceil(3.75 * static_cast<double>(i)))));
    }
}

TEST_F(ActionTiming, ZeroDurationActionsApplyTheirFinalValueOnTheFirstStep) {
    Node* node = runningNode();
    node->setOpacity(0);
    node->setColor(Color3B::RED);
    // Three actions without duration on one node: they stay pending until the next frame, then
    // apply their end values and finish together.
    node->runAction(ScaleTo::create(0, 2.f));
    node->runAction(TintTo::create(0, Color3B{10, 20, 30}));
    node->runAction(FadeIn::create(0));
    EXPECT_EQ(node->getScale(), 1.f);  // not executed by runAction itself
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    stepFrames(1);
    EXPECT_EQ(node->getScale(), 2.f);
    EXPECT_EQ(node->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatForeverOfAnEmptyAnimationDoesNotHang) {
    addFrame("spark_01.png", 8, 8);
    Sprite* spark = Sprite::createWithSpriteFrameName("spark_01.png");
    scene()->addChild(spark);
    std::vector<SpriteFrame*> frames;
    for (const char* name : {"Whirley_01.png", "Whirley_02.png"}) {
        frames.push_back(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));  // all missing
    }
    // With no picture found, the animation has zero length. A loop that restarts until the frame's
    // time is used up would never end on it, so it must give up after a bounded number of rounds
    // per frame and keep the old picture.
    spark->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f))));
    stepFrames(5);
    EXPECT_EQ(spark->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(spark->getSpriteFrameName(), "spark_01.png");
}

TEST_F(ActionTiming, AnimateShowsFrameKFromKTimesTheDelayAndStaysOnTheLast) {
    addFrame("Explosion_1.png", 10, 10);
    addFrame("Explosion_2.png", 20, 20);
    addFrame("Explosion_3.png", 30, 30);
    std::vector<SpriteFrame*> frames;
    // The missing name sits in the middle to show that it leaves no gap: Explosion_2 moves up to
    // the second slot, and the duration is 3 * 0.15 s.
    for (const char* name : {"Explosion_1.png", "Explosion_missing.png", "Explosion_2.png", "Explosion_3.png"}) {
        frames.push_back(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));  // missing ones skipped
    }
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.15f);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    Sprite* boom = Sprite::create();
    scene()->addChild(boom);
    auto* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.45f);
    boom->runAction(animate);
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 30; ++frame) {
        stepFrames(1);
        seen.push_back(boom->getSpriteFrameName());
    }
    // Index k holds what was shown in frame k + 1. The animation ends at frame 27, so the last
    // entry shows that the final picture stays.
    EXPECT_EQ(seen[0], "Explosion_1.png");
    EXPECT_EQ(seen[7], "Explosion_1.png");   // frame 8
    EXPECT_EQ(seen[8], "Explosion_2.png");   // frame 9 = 0.15 s
    EXPECT_EQ(seen[17], "Explosion_3.png");  // frame 18 = 0.30 s
    EXPECT_EQ(seen[29], "Explosion_3.png");
    // The sprite takes its size from the picture it shows.
    EXPECT_EQ(boom->getContentSize(), Size(30, 30));
    EXPECT_EQ(boom->getNumberOfRunningActions(), 0u);
}

// Animate's own step skips the frame arithmetic between frame changes; a forever animation must still show
// every picture in exactly the frames the general step shows it, over many loops, with fixed and uneven frames.
TEST_F(ActionTiming, RepeatedAnimationShowsEachFrameWhenEveryStepWouldShowIt) {
    addFrame("spark_01.png", 8, 8);
    addFrame("spark_02.png", 9, 9);
    addFrame("spark_03.png", 10, 10);
    addFrame("spark_04.png", 11, 11);
    struct Case {
        int frames;
        float delay;
        bool fixedStep;
    };
    // Mixes delays far longer than a frame, delays of exactly one frame, where rounding decides
    // which picture shows, and a single picture that never changes.
    const Case cases[] = {{3, 0.15f, true},        {3, 0.15f, false}, {4, 2.f, true},          {2, 1.f / 60.f, true},
                          {4, 1.f / 60.f, false},  {3, 0.1f, true},   {2, 0.05f / 3.f, false}, {1, 0.2f, true}};
    // Measured steps in seconds, both shorter and longer than 1/60. The 0.1 s step can jump over
    // whole pictures, and all stay below the 0.25 s clamp.
    const double uneven[] = {0.0151, 1.0 / 60.0, 0.0213, 0.0099, 0.0334, 0.017, 0.1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " x " << c.delay << (c.fixedStep ? " fixed" : " uneven"));
        director()->setFixedStep(c.fixedStep);
        std::vector<SpriteFrame*> frames;
        for (int i = 1; i <= c.frames; ++i) {
            frames.push_back(SpriteFrameCache::getInstance()->getSpriteFrameByName("spark_0" + std::to_string(i) + ".png"));
        }
        // Both sprites start on the same picture, so they can be compared from the first frame on.
        // The actions below get separate Animate objects, because progress is kept in the action.
        Sprite* fast = Sprite::createWithSpriteFrameName("spark_04.png");
        Sprite* reference = Sprite::createWithSpriteFrameName("spark_04.png");
        scene()->addChild(fast);
        scene()->addChild(reference);
        fast->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, c.delay))));
        reference->runAction(
            RepeatForever::create(EveryStep::create(Animate::create(Animation::createWithSpriteFrames(frames, c.delay)))));
        int changes = 0;
        std::string last = fast->getSpriteFrameName();
        for (int frame = 1; frame <= 3000; ++frame) {
            if (c.fixedStep) {
                stepFrames(1);
            } else {
                director()->mainLoop(uneven[frame % 7]);
            }
            // Stops at the first difference, since one wrong frame could make thousands of later
            // ones fail as well.
            ASSERT_EQ(fast->getSpriteFrameName(), reference->getSpriteFrameName()) << "frame " << frame;
            if (fast->getSpriteFrameName() != last) ++changes;
            last = fast->getSpriteFrameName();
        }
        // Loops longer than a frame show their pictures in turn (a loop of two 1/60 s frames shows only its last).
        if (c.frames > 1 && c.delay > 0.02f) {
            // Shows that the pictures really change, as two frozen sprites would also match. Even
            // 4 x 2 s changes about every 120 frames, some 25 times in 3000.
            EXPECT_GT(changes, 10);
        }
        // Removed so that the sprites of one case are not stepped along with the next.
        fast->removeFromParent();
        reference->removeFromParent();
    }
}

TEST_F(ActionTiming, PausedTargetsKeepTheirElapsedTimeAndResumeExactly) {
    Node* node = runningNode();
    bool fired = false;
    node->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([&] { fired = true; })));
    stepFrames(30);
    node->pause();
    // The 600 paused frames must not count: 30 before the pause plus 30 after it make up the 1 s
    // delay.
    stepFrames(600);
    EXPECT_FALSE(fired);
    node->resume();
    stepFrames(29);
    EXPECT_FALSE(fired);
    stepFrames(1);
    EXPECT_TRUE(fired);
}

TEST_F(ActionTiming, ActionsBuiltBeforeTheNodeRunsWaitForItsEntering) {
    RefPtr<Node> overlay(Node::create());  // detached for a while: held here
    Node* closeButton = Node::create();
    overlay->addChild(closeButton);
    closeButton->setVisible(false);
    closeButton->runAction(Sequence::create(DelayTime::create(1.5f), Show::create()));
    stepFrames(60);  // detached: nothing advances
    scene()->addChild(overlay.get());
    // The 1.5 s delay takes 90 frames counted from entering the scene; the 60 detached frames
    // before it add nothing.
    stepFrames(89);
    EXPECT_FALSE(closeButton->isVisible());
    stepFrames(1);
    EXPECT_TRUE(closeButton->isVisible());
}

TEST_F(ActionTiming, StopAnimationFreezesEverythingAndTheFirstFrameAfterStartHasNoTime) {
    Node* node = runningNode();
    node->runAction(MoveBy::create(1.f, {60, 0}));
    stepFrames(10);
    director()->stopAnimation();
    // While stopped, stepping moves nothing: the node stays at 10 after its first 10 frames at one
    // unit per frame.
    stepFrames(100);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);
    director()->startAnimation();
    // The first frame after a restart has a delta of zero, so the stopped time is not charged to
    // the actions; the next frame moves the node on to 11.
    stepFrames(1);
    EXPECT_EQ(director()->getDeltaTime(), 0.f);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 1.f / 60.f);
    EXPECT_NEAR(node->getPositionX(), 11.f, 1e-3f);
}

TEST_F(ActionTiming, MeasuredStepsAreClampedWhenFixedStepIsOff) {
    director()->setFixedStep(false);
    director()->mainLoop(0.05);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.05f);
    // A long stall is cut to 0.25 s so that actions do not leap ahead, while the 0.05 s step above
    // passes unchanged.
    director()->mainLoop(3.0);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.25f);
}

}  // namespace
