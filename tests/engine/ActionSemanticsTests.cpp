// What actions do: incremental moves, composition, stop rules, cloning, easing curves, a custom shake.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Node.h"
#include "support/HeadlessTestBase.h"

using namespace engine;

namespace {

// Fixture whose nodes already sit in the scene, so stepFrames() advances their actions at 60
// frames per second.
class ActionSemantics : public test::HeadlessTestBase {
protected:
    Node* runningNode(Vec2 at = {}) {
        Node* node = Node::create();
        node->setPosition(at);
        scene()->addChild(node);
        return node;
    }
};

// The kind of shake game code writes: random displacement per frame around wherever the node is, with the
// displacement removed again by stop(). It is not reset on start (reuse goes through clone()).
class Shake : public ActionInterval {
public:
    // The stops counter is borrowed, not owned, so it must outlive the action and its clones. With
    // null, stop() counts nothing.
    static Shake* create(float duration, float strength, int* stops = nullptr) {
        auto* shake = new Shake();
        shake->strength_ = strength;
        shake->stops_ = stops;
        return createdOrNull(shake, shake->initWithDuration(duration));
    }
    // Copies the settings and the counter pointer but not the progress: the clone starts with no
    // displacement and the initial seed.
    Shake* clone() const override { return create(duration_, strength_, stops_); }
    void update(float) override {
        // Taking off the previous displacement recovers the rest position, so moves made by others
        // between frames are kept. At x = 103 with a displacement of 3 the rest is 100; a new
        // displacement of -2 gives 98.
        Vec2 rest = target_->getPosition() - displacement_;
        displacement_ = {random() * strength_, random() * strength_};
        target_->setPosition(rest + displacement_);
    }
    void stop() override {
        // The displacement is taken off before the base class stops the action, while target_ is
        // still needed. Clearing it afterwards keeps a later update from subtracting it a second
        // time.
        target_->setPosition(target_->getPosition() - displacement_);
        displacement_ = {};
        if (stops_) ++*stops_;
        ActionInterval::stop();
    }

private:
    float random() {  // deterministic, in [-1, 1]
        // Unsigned arithmetic wraps at 32 bits, which is well defined. The shift by 8 leaves 24
        // bits, which a float holds exactly; dividing by 2^23 gives 0 to just under 2, and
        // subtracting 1 centres the range on zero.
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 23) - 1.f;
    }
    float strength_ = 0.f;
    int* stops_ = nullptr;
    Vec2 displacement_;
    uint32_t seed_ = 12345u;
};

TEST_F(ActionSemantics, MovesAddToWhereverTheNodeIs) {
    // The next egg: a short MoveTo and a forever bob started together.
    Node* egg = runningNode({100, 0});
    // Both actions change y at once and must add up instead of overwriting each other. The move
    // needs 4.5 frames and ends in the fifth; after that only the bob is left, between 0 and 9
    // above 300.
    egg->runAction(MoveTo::create(0.075f, {100, 300}));
    egg->runAction(RepeatForever::create(Sequence::create(EaseInOut::create(MoveBy::create(0.35f, {0, 9})),
                                                          EaseInOut::create(MoveBy::create(0.35f, {0, -9})))));
    stepFrames(60);
    EXPECT_GE(egg->getPositionY(), 300.f - 1e-3f);
    EXPECT_LE(egg->getPositionY(), 309.f + 1e-3f);
    EXPECT_FLOAT_EQ(egg->getPositionX(), 100.f);

    Node* vortex = runningNode();
    // Two moves in one Spawn add up as well, giving (10, 10) instead of the result of whichever is
    // applied last.
    vortex->runAction(Spawn::create(MoveBy::create(1.f, {10, 0}), MoveBy::create(1.f, {0, 10})));
    stepFrames(60);
    EXPECT_NEAR(vortex->getPositionX(), 10.f, 1e-4f);
    EXPECT_NEAR(vortex->getPositionY(), 10.f, 1e-4f);

    Node* pushed = runningNode();
    pushed->runAction(MoveBy::create(1.f, {0, 60}));
    pushed->runAction(JumpBy::create(0.5f, {20, 0}, 30.f, 1));
    stepFrames(30);
    // An outside change halfway through must survive. The 0.5 s jump has ended by now with x at
    // 20, so the push makes it 25; the move still has 30 frames to bring y to 60.
    pushed->setPosition(pushed->getPosition() + Vec2{5, 0});
    stepFrames(30);
    EXPECT_NEAR(pushed->getPositionX(), 25.f, 1e-3f);
    EXPECT_NEAR(pushed->getPositionY(), 60.f, 1e-3f);
}

TEST_F(ActionSemantics, JumpRisesByTheHeightAndLandsOnTheTarget) {
    Node* egg = runningNode({0, 0});
    // A single jump peaks at half its duration while x advances evenly, so after 30 of 60 frames
    // the node is at (30, 40).
    egg->runAction(JumpTo::create(1.f, {60, 0}, 40.f, 1));
    stepFrames(30);
    EXPECT_NEAR(egg->getPositionY(), 40.f, 1e-3f);  // top of the arc at half time
    EXPECT_NEAR(egg->getPositionX(), 30.f, 1e-3f);
    stepFrames(30);
    EXPECT_NEAR(egg->getPositionX(), 60.f, 1e-3f);
    EXPECT_NEAR(egg->getPositionY(), 0.f, 1e-3f);
}

TEST_F(ActionSemantics, PropertyActionsStartFromTheCurrentValue) {
    // One property action: prepare sets the starting value, make builds the action, and read
    // returns the property to compare after 30 and 60 frames.
    struct Case {
        const char* what;
        std::function<void(Node*)> prepare;
        std::function<Action*()> make;
        std::function<float(Node*)> read;
        float half, end;
    };
    // Start values are read from the node. FadeIn from 30 covers 225, and ScaleBy multiplies, so 3
    // by 2 ends at 6. RotateTo turns by at most half a circle: from 350 to 0 it adds 10 and ends
    // at 360, but from 170 it goes down to 0. RotateBy does not wrap and ends at 370.
    const std::vector<Case> cases = {
        {"fade in from 30", [](Node* n) { n->setOpacity(30); }, [] { return FadeIn::create(1.f); },
         [](Node* n) { return float(n->getOpacity()); }, 143.f, 255.f},
        {"fade to 100 from 200", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(1.f, 100); },
         [](Node* n) { return float(n->getOpacity()); }, 150.f, 100.f},
        {"scale to 1.5 from 0.5", [](Node* n) { n->setScale(0.5f); }, [] { return ScaleTo::create(1.f, 1.5f); },
         [](Node* n) { return n->getScale(); }, 1.f, 1.5f},
        {"scale by 2 from 3", [](Node* n) { n->setScale(3.f); }, [] { return ScaleBy::create(1.f, 2.f); },
         [](Node* n) { return n->getScaleY(); }, 4.5f, 6.f},
        {"rotate by 360 from 10", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1.f, 360); },
         [](Node* n) { return n->getRotation(); }, 190.f, 370.f},
        {"rotate to 0 the short way from 350", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1.f, 0); }, [](Node* n) { return n->getRotation(); }, 355.f, 360.f},
        {"rotate to 0 from 170", [](Node* n) { n->setRotation(170); }, [] { return RotateTo::create(1.f, 0); },
         [](Node* n) { return n->getRotation(); }, 85.f, 0.f},
        {"tint red channel", [](Node* n) { n->setColor({251, 0, 0}); },
         [] { return TintTo::create(1.f, Color3B{0, 255, 0}); }, [](Node* n) { return float(n->getColor().r); },
         126.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = runningNode();
        // The starting value must be set before the action runs, because the action takes it from
        // the node.
        c.prepare(node);
        node->runAction(c.make());
        stepFrames(30);
        // The wide tolerance at half time allows for rounding: 30 + 225 / 2 is 142.5, while the
        // table says 143. The end value must be met closely.
        EXPECT_NEAR(c.read(node), c.half, 1.f);
        stepFrames(30);
        EXPECT_NEAR(c.read(node), c.end, 1e-3f);
    }
}

TEST_F(ActionSemantics, BlinkTogglesAndRestoresVisibilityOnlyAtItsNaturalEnd) {
    Node* bolt = runningNode();
    bolt->runAction(Blink::create(1.f, 2));
    std::vector<bool> visible;
    for (int i = 0; i < 60; ++i) {
        stepFrames(1);
        visible.push_back(bolt->isVisible());
    }
    int toggles = 0;
    // Compares neighbouring frames only. The first hide has no earlier entry to differ from and
    // the last frame is left out, so show, hide and show remain, three changes.
    for (size_t i = 1; i + 1 < visible.size(); ++i) toggles += visible[i] != visible[i - 1];
    EXPECT_EQ(toggles, 3);  // hide, show, hide, show(at the end)
    EXPECT_TRUE(bolt->isVisible());

    Node* cut = runningNode();
    cut->runAction(Blink::create(1.f, 2));
    stepFrames(5);
    EXPECT_FALSE(cut->isVisible());
    // Stops the blink inside its first hidden stretch, which lasts about 15 of the 60 frames.
    cut->stopAllActions();
    stepFrames(60);
    EXPECT_FALSE(cut->isVisible());  // an external stop leaves the current visibility
}

TEST_F(ActionSemantics, SequenceRunsEveryInstantAtTheSameTimePointEvenAfterRemoveSelf) {
    Node* board = runningNode();
    Node* badge = Node::create();
    board->addChild(badge);
    std::vector<std::string> log;
    // The 0.1 s scale ends in frame 6, and the zero-length steps after it run in that same frame,
    // even past the removal. The sequence then reaches the delay, but the node has left the scene,
    // so "late" is never logged.
    badge->runAction(Sequence::create(ScaleTo::create(0.1f, 0.f), CallFunc::create([&] { log.push_back("a"); }),
                                      RemoveSelf::create(), CallFunc::create([&] { log.push_back("forget"); }),
                                      DelayTime::create(1.f), CallFunc::create([&] { log.push_back("late"); })));
    stepFrames(5);
    EXPECT_TRUE(log.empty());
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "forget"}));
    // Only the parent is examined from here on, since removal may have released the last reference
    // to the badge.
    EXPECT_EQ(board->getChildrenCount(), 0u);
    stepFrames(120);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "forget"}));
}

TEST_F(ActionSemantics, StopHooksRunOnNaturalEndsAndSequenceStepsButNotOnExternalStops) {
    int stops = 0;
    Node* layer = runningNode();
    // 0.5 s is 30 frames, so the hook must not run by frame 29 and must run exactly once in frame
    // 30.
    layer->runAction(Shake::create(0.5f, 5.f, &stops));
    stepFrames(29);
    EXPECT_EQ(stops, 0);
    stepFrames(1);
    EXPECT_EQ(stops, 1);
    EXPECT_NEAR(layer->getPositionX(), 0.f, 1e-4f);  // back exactly at rest
    EXPECT_NEAR(layer->getPositionY(), 0.f, 1e-4f);

    stops = 0;
    Node* inSequence = runningNode();
    // The shake fills 18 frames. Its hook has to run when the sequence moves on, not when the
    // whole sequence ends a second later.
    inSequence->runAction(Sequence::create(Shake::create(0.3f, 5.f, &stops), DelayTime::create(1.f)));
    stepFrames(18);
    EXPECT_EQ(stops, 1);  // the sequence moved past the shake
    EXPECT_NEAR(inSequence->getPositionX(), 0.f, 1e-4f);

    stops = 0;
    Node* repeated = runningNode();
    // Three rounds of 12 frames: one stop after frame 12 and three after frame 36, the last from
    // the natural end.
    repeated->runAction(Repeat::create(Shake::create(0.2f, 5.f, &stops), 3));
    stepFrames(12);
    EXPECT_EQ(stops, 1);  // a finite repeat restarting its action
    stepFrames(24);
    EXPECT_EQ(stops, 3);
    EXPECT_NEAR(repeated->getPositionX(), 0.f, 1e-4f);
    EXPECT_EQ(repeated->getNumberOfRunningActions(), 0u);

    stops = 0;
    Node* cut = runningNode();
    cut->runAction(Shake::create(0.5f, 5.f, &stops));
    stepFrames(10);
    // An external stop skips the hook, so the last displacement stays on the node: not zero, and
    // at most 5 on either axis.
    cut->stopAllActions();
    stepFrames(30);
    EXPECT_EQ(stops, 0);
    EXPECT_LE(std::abs(cut->getPositionX()), 5.f);
    EXPECT_LE(std::abs(cut->getPositionY()), 5.f);
    EXPECT_GT(std::abs(cut->getPositionX()) + std::abs(cut->getPositionY()), 0.f);  // left displaced
}

TEST_F(ActionSemantics, ForeverShakeRestartsTheSameInstanceAndNeverDrifts) {
    Node* layer = runningNode();
    int stops = 0;
    auto* forever = RepeatForever::create(Shake::create(0.5f, 0.75f, &stops));
    // Remembered so that the end of the test can show that the loop restarts this very instance
    // and does not clone it for a new round.
    ActionInterval* inner = forever->getInnerAction();
    layer->runAction(forever);
    float worst = 0.f;
    // 600 frames are 20 rounds of 30. The displacement left by one round is still stored in the
    // instance and is subtracted by the first update of the next. If a restart cleared it without
    // moving the node, the leftovers would add up and break the 0.75 bound.
    for (int i = 0; i < 600; ++i) {
        stepFrames(1);
        worst = std::max({worst, std::abs(layer->getPositionX()), std::abs(layer->getPositionY())});
    }
    EXPECT_LE(worst, 0.75f + 1e-4f);
    // Guards against a shake that never moves the node, which would pass the upper bound
    // trivially.
    EXPECT_GT(worst, 0.1f);
    EXPECT_EQ(forever->getInnerAction(), inner);
    EXPECT_EQ(stops, 0);  // a forever loop restarts without the stop hook
}

TEST_F(ActionSemantics, CloneIsDeepAndUnstarted) {
    int calls = 0;
    // The callback captures the counter by reference, so the original and its clone both count
    // into calls.
    auto* original = Sequence::create(MoveBy::create(0.5f, {30, 0}), CallFunc::create([&] { ++calls; }));
    Node* a = runningNode();
    Node* b = runningNode({100, 0});
    a->runAction(original);
    stepFrames(15);
    b->runAction(original->clone());  // the copy starts from scratch on its own target
    // Node a is 15 frames ahead and finishes halfway through these 30; node b needs all of them to
    // go from 100 to 130.
    stepFrames(30);
    EXPECT_NEAR(a->getPositionX(), 30.f, 1e-3f);
    EXPECT_NEAR(b->getPositionX(), 130.f, 1e-3f);
    EXPECT_EQ(calls, 2);

    auto* eased = EaseBackOut::create(ScaleTo::create(0.2f, 2.f));
    auto* copy = eased->clone();
    EXPECT_NE(copy, eased);
    // The wrapper and the wrapped action must both be new objects. A shared inner action would
    // carry the progress and target of one run into the other.
    EXPECT_NE(copy->getInnerAction(), eased->getInnerAction());
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.2f);
}

TEST_F(ActionSemantics, OneActionInstanceRunsOnOneTargetOnly) {
    auto* move = MoveBy::create(1.f, {60, 0});
    Node* a = runningNode();
    Node* b = runningNode();
    a->runAction(move);
    // The action already has a target, so this second call must have no effect: b stays put and a
    // still finishes its move.
    b->runAction(move);
    stepFrames(60);
    EXPECT_NEAR(a->getPositionX(), 60.f, 1e-3f);
    EXPECT_EQ(b->getPositionX(), 0.f);
}

TEST_F(ActionSemantics, ConcurrentActionsAreIndependentAndCounted) {
    Node* badge = runningNode();
    // 5 s are 300 frames, so after 12 frames the turn is 360 * 12 / 300 = 14.4 degrees,
    // undisturbed by the scaling.
    badge->runAction(RepeatForever::create(RotateBy::create(5.f, 360)));
    // Two steps of 6 frames end exactly at frame 12. A sequence counts as one action, so the total
    // goes from 2 to 1.
    badge->runAction(Sequence::create(ScaleTo::create(0.1f, 1.5f), ScaleTo::create(0.1f, 1.f)));
    EXPECT_EQ(badge->getNumberOfRunningActions(), 2u);
    stepFrames(12);
    EXPECT_EQ(badge->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(badge->getRotation(), 360.f * 12 / 300, 1e-3f);
    EXPECT_NEAR(badge->getScale(), 1.f, 1e-4f);
    Node* child = Node::create();
    badge->addChild(child);
    child->runAction(DelayTime::create(1.f));
    EXPECT_EQ(badge->getNumberOfRunningActions(), 1u);  // children's actions are not counted
}

TEST_F(ActionSemantics, TagsFindAndStopSingleActions) {
    Node* node = runningNode();
    Action* slide = node->runAction(MoveBy::create(1.f, {60, 0}));
    slide->setTag(7);
    node->runAction(RotateBy::create(1.f, 90));
    EXPECT_EQ(node->getActionByTag(7), slide);
    // Stopped before any frame has run, so the move leaves x at 0 while the untagged rotation
    // carries on to 90.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    stepFrames(60);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_NEAR(node->getRotation(), 90.f, 1e-3f);
}

TEST_F(ActionSemantics, TargetsAreSteppedInTheOrderTheyFirstReceivedAnAction) {
    std::vector<std::string> order;
    // Created and added to the scene first but given its action last, so the test can tell the
    // order of runAction calls from the order of children.
    Node* second = runningNode();
    Node* first = runningNode();
    // A zero-length body in a forever loop runs once per frame instead of spinning, so two frames
    // give two entries per node.
    first->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0), CallFunc::create([&] {
        order.push_back("first");
    }))));
    second->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0), CallFunc::create([&] {
        order.push_back("second");
    }))));
    stepFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST_F(ActionSemantics, EasingCurvesHitTheirEndPointsAndKnownMidValues) {
    struct Case {
        const char* name;
        // A plain function pointer. The lambdas below capture nothing and spell out their return
        // type; a deduced return type would be the derived ease pointer, and they would not
        // convert.
        ActionInterval* (*wrap)(ActionInterval*);
        float quarter;  // value at t = 0.25
    };
    // Values at a quarter of the time. In-out with rate 2 gives 0.5 * (2 * 0.25)^2 = 0.125, and
    // sine out gives sin(22.5 degrees) = 0.38268. Back in is negative because it first pulls away
    // from the target.
    const Case cases[] = {
        {"sine in", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); }, 0.07612f},
        {"sine out", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); }, 0.38268f},
        {"in-out rate 2", [](ActionInterval* a) -> ActionInterval* { return EaseInOut::create(a, 2.f); }, 0.125f},
        {"back in", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }, -0.06413f},
        {"back out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }, 0.81741f},
        {"exponential out", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); },
         0.82322f},
        {"exponential in-out",
         [](ActionInterval* a) -> ActionInterval* { return EaseExponentialInOut::create(a); }, 0.015625f},
        {"bounce out", [](ActionInterval* a) -> ActionInterval* { return EaseBounceOut::create(a); }, 0.47266f},
        {"elastic out 0.3",
         [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a, 0.3f); }, 0.91161f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = runningNode();
        node->runAction(c.wrap(MoveBy::create(1.f, {100, 0})));
        // 15 of 60 frames is t = 0.25, and the distance of 100 turns the curve value into a
        // position: 0.125 becomes 12.5.
        stepFrames(15);
        EXPECT_NEAR(node->getPositionX(), 100.f * c.quarter, 0.01f);
        stepFrames(45);
        // Curves that overshoot or bounce must also settle on the exact end value.
        EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    }
}

TEST_F(ActionSemantics, EasingWrapsWholeSequences) {
    Node* node = runningNode();
    bool reached = false;
    // The easing bends the time of the sequence as a whole, not of its single steps. Without it
    // the callback would come at 0.5 s, frame 30; with sine out it has come by frame 20.
    node->runAction(EaseSineOut::create(
        Sequence::create(MoveBy::create(0.5f, {50, 0}), CallFunc::create([&] { reached = true; }),
                         MoveBy::create(0.5f, {0, 50}))));
    stepFrames(20);  // sine out passes half progress at t = 1/3
    EXPECT_TRUE(reached);
    stepFrames(40);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3f);
}

TEST_F(ActionSemantics, RepeatRunsItsActionNTimesAndSpawnLastsAsLongAsTheLongest) {
    Node* glow = runningNode();
    glow->runAction(Repeat::create(Sequence::create(FadeTo::create(0.5f, 100), FadeTo::create(0.5f, 250)), 3));
    int lows = 0;
    int previous = glow->getOpacity();
    bool falling = true;
    // Three rounds of 1 s take 180 frames; the extra 20 show that no fourth round begins.
    for (int i = 0; i < 200; ++i) {
        stepFrames(1);
        int now = glow->getOpacity();
        // Counts a low when the opacity turns from falling to rising. Frames with equal values
        // change nothing, so rounding plateaus are not counted twice.
        if (falling && now > previous) {
            ++lows;
            falling = false;
        } else if (!falling && now < previous) {
            falling = true;
        }
        previous = now;
    }
    EXPECT_EQ(lows, 3);
    EXPECT_EQ(glow->getOpacity(), 250);

    Node* logo = runningNode();
    // 0.35 s is 21 frames and 0.75 s is 45. After 21 the fade is done but the scale is not, so the
    // Spawn still counts as one running action until frame 45.
    auto* spawn = Spawn::create(FadeIn::create(0.35f), ScaleTo::create(0.75f, 1.3f));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.75f);
    logo->setOpacity(0);
    logo->runAction(spawn);
    stepFrames(21);
    EXPECT_EQ(logo->getOpacity(), 255);
    EXPECT_LT(logo->getScale(), 1.3f);
    EXPECT_EQ(logo->getNumberOfRunningActions(), 1u);
    stepFrames(24);
    EXPECT_FLOAT_EQ(logo->getScale(), 1.3f);
    EXPECT_EQ(logo->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSemantics, NullPiecesGiveNoActionAndRunActionOfNullIsANoOp) {
    // One null piece makes the whole result null, and runAction accepts null, so a failed build
    // can be passed straight on without a check.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    Node* node = runningNode();
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
