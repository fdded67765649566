// Clean-up cancelling pending work, stopAllActions scope, and removing nodes from inside their own
// callbacks, actions and updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/HeadlessTestBase.h"

using namespace engine;

namespace {

// Checks that removing a node cancels the work still pending on it, and that nodes and scenes can
// be removed from inside the very callbacks they are running. Most tests build a small tree under
// the running scene, start actions, updates or timers, step to just before or onto the frame of
// interest, and compare counters. Watched nodes write their destruction into the fixture's
// journal, so a test can tell removed from destroyed. That journal must outlive them, because the
// destructor writes through a plain pointer.
class LifetimeAndReentry : public test::HeadlessTestBase {
protected:
    std::vector<std::string> journal;
};

// Counts its updates and notes its destruction.
class Watched : public Node {
public:
    // Name and journal are filled in before init(), so the destructor can use both from then on.
    static Watched* create(std::vector<std::string>* journal, std::string name) {
        auto* node = new Watched();
        node->journal_ = journal;
        node->name_ = std::move(name);
        return createdOrNull(node, node->init());
    }
    void update(float) override {
        // Counted before the callback, so onUpdate sees the number of the current update, starting
        // at 1.
        ++updates;
        // The callback may remove this node, so it comes last and nothing here touches the node
        // afterwards.
        if (onUpdate) onUpdate(this);
    }
    ~Watched() override { journal_->push_back(name_ + " destroyed"); }
    int updates = 0;
    std::function<void(Watched*)> onUpdate;

private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

TEST_F(LifetimeAndReentry, RemovingWithCleanupCancelsAPendingCallback) {
    Node* board = Node::create();
    scene()->addChild(board);
    Node* badge = Node::create();
    board->addChild(badge);
    bool reset = false;
    // Due after 1200 frames. The badge is removed at frame 600, and the later 1200 frames run well
    // past the due time.
    badge->runAction(Sequence::create(DelayTime::create(20.f), CallFunc::create([&] { reset = true; })));
    stepFrames(600);
    badge->removeFromParent();
    stepFrames(1200);
    EXPECT_FALSE(reset);
}

TEST_F(LifetimeAndReentry, CleanupStopsTheWholeSubtreeButUnscheduleAllKeepsActions) {
    Node* parent = Node::create();
    Watched* child = Watched::create(&journal, "child");
    parent->addChild(child);
    scene()->addChild(parent);
    // Without these two references the removal would destroy the nodes, and there would be nothing
    // to add back or to query.
    RefPtr<Node> keepParent(parent);
    RefPtr<Watched> keepChild(child);
    child->scheduleUpdate();
    child->runAction(MoveBy::create(1.f, {60, 0}));
    int timerFires = 0;
    // An interval of zero fires once a frame, hence two fires in the two frames before the
    // removal.
    child->schedule([&](float) { ++timerFires; }, 0.f, "tick");
    stepFrames(2);
    parent->removeFromParent();  // with clean-up: the child's actions, update and timers go too
    scene()->addChild(parent);   // back in, nothing resumes
    // Read after the node is back in the tree, so any update that came back to life would show as
    // a difference.
    int updates = child->updates;
    stepFrames(10);
    EXPECT_EQ(child->updates, updates);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(timerFires, 2);

    // unscheduleAllCallbacks stops updates and timers only; the board still shakes.
    Watched* board = Watched::create(&journal, "board");
    scene()->addChild(board);
    board->scheduleUpdate();
    board->schedule([&](float) { ++timerFires; }, 0.f, "tick");
    board->runAction(MoveBy::create(1.f, {60, 0}));
    stepFrames(1);
    board->unscheduleAllCallbacks();
    int boardUpdates = board->updates;
    int fires = timerFires;
    // With the frame before, this makes 60 frames, the full second of the move, so the board ends
    // at 60 points.
    stepFrames(59);
    EXPECT_EQ(board->updates, boardUpdates);
    EXPECT_EQ(timerFires, fires);
    EXPECT_NEAR(board->getPositionX(), 60.f, 1e-3f);
}

TEST_F(LifetimeAndReentry, StopAllActionsStopsOnlyTheNodesOwnActions) {
    // The companion dies 0.1 s into a shot: its pending back-to-idle never runs; the mouth keeps talking.
    Node* body = Node::create();
    Node* mouth = Node::create();
    body->addChild(mouth);
    scene()->addChild(body);
    std::vector<std::string> events;
    // "balloon" is due at 0.3 s and "idle" at 1.0 s. Stopping after 6 frames, 0.1 s, comes before
    // both.
    body->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { events.push_back("balloon"); }),
                                     DelayTime::create(0.7f), CallFunc::create([&] { events.push_back("idle"); })));
    mouth->runAction(
        Sequence::create(DelayTime::create(1.f), CallFunc::create([&] { events.push_back("end of speech"); })));
    stepFrames(6);
    // Acts on the body alone; the mouth is its child, yet its action carries on.
    body->stopAllActions();
    stepFrames(53);
    EXPECT_TRUE(events.empty());
    stepFrames(1);  // frame 60 = 1.0 s
    EXPECT_EQ(events, (std::vector<std::string>{"end of speech"}));
    // Runs on to 2 s, so an "idle" that was merely late would turn up too.
    stepFrames(60);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(LifetimeAndReentry, AnActionMayRemoveItsOwnTarget) {
    // The next egg's jump ends by removing that egg and loading a new one on the board.
    Node* board = Node::create();
    scene()->addChild(board);
    Watched* next = Watched::create(&journal, "next egg");
    board->addChild(next);
    next->scheduleUpdate();
    // A second, endless action on the same node, so the removal also has to cancel one that is not
    // the action doing the removing.
    next->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.35f, {0, 9}), MoveBy::create(0.35f, {0, -9}))));
    int afterRemoval = 0;
    next->runAction(Sequence::create(JumpTo::create(0.15f, {50, 50}, 20, 1), CallFunc::create([&] {
                                         next->removeFromParent();
                                         board->addChild(Node::create());
                                     }),
                                     CallFunc::create([&] { ++afterRemoval; }), DelayTime::create(0.5f),
                                     CallFunc::create([&] { ++afterRemoval; })));
    // The jump of 0.15 s ends exactly on frame 9, and the removal happens in that same step.
    stepFrames(9);
    EXPECT_EQ(board->getChildrenCount(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"next egg destroyed"}));
    EXPECT_EQ(afterRemoval, 1);  // the instant right after the removal, same time point
    stepFrames(60);
    // The second increment sits behind a half-second delay, which never gets to elapse once the
    // node is gone.
    EXPECT_EQ(afterRemoval, 1);
}

TEST_F(LifetimeAndReentry, AnActionMayRemoveAnAncestorOfItsTarget) {
    // The last letter's sequence removes the whole label.
    Node* holder = Node::create();
    scene()->addChild(holder);
    Node* label = Node::create();
    holder->addChild(label);
    int letterCallbacks = 0;
    for (int i = 0; i < 4; ++i) {
        Watched* letter = Watched::create(&journal, "letter " + std::to_string(i));
        label->addChild(letter);
        letter->scheduleUpdate();
        // Letter i calls back at i * 0.1 s, so 0, 0.1, 0.2 and 0.3 s all come before the removal
        // at 0.5 s. The second callbacks, due from 1 s on, do not.
        auto* own = Sequence::create(DelayTime::create(0.1f * static_cast<float>(i)),
                                     CallFunc::create([&] { ++letterCallbacks; }), DelayTime::create(1.f),
                                     CallFunc::create([&] { ++letterCallbacks; }));
        letter->runAction(own);
    }
    Node* last = label->getChildren().back();
    // The label is the parent of the node whose action is running, so this takes away the target
    // and its siblings in one go.
    last->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { label->removeFromParent(); })));
    stepFrames(30);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(journal.size(), 4u);  // every letter destroyed
    int seen = letterCallbacks;
    EXPECT_EQ(seen, 4);
    // Two more seconds, past the last second callback at 1.3 s.
    stepFrames(120);
    EXPECT_EQ(letterCallbacks, seen);
}

TEST_F(LifetimeAndReentry, AnUpdateMayRemoveItsOwnNodeAndLaterSiblings) {
    Node* board = Node::create();
    scene()->addChild(board);
    Watched* visitor = Watched::create(&journal, "visitor");
    Watched* sibling = Watched::create(&journal, "sibling");
    Watched* survivor = Watched::create(&journal, "survivor");
    board->addChild(visitor);
    board->addChild(sibling);
    board->addChild(survivor);
    visitor->scheduleUpdate();
    sibling->scheduleUpdate();
    survivor->scheduleUpdate();
    // The sibling goes first, then the node itself, from inside the pass that is calling update().
    // The journal shows their destruction in that order.
    visitor->onUpdate = [&](Watched* self) {
        if (self->updates == 3) {
            sibling->removeFromParent();
            self->removeFromParent();
        }
    };
    stepFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"sibling destroyed", "visitor destroyed"}));
    // Three updates in three frames: the survivor was neither skipped nor updated twice in the
    // frame that lost two nodes ahead of it.
    EXPECT_EQ(survivor->updates, 3);
    stepFrames(5);
    EXPECT_EQ(survivor->updates, 8);
    EXPECT_EQ(board->getChildrenCount(), 1u);
}

TEST_F(LifetimeAndReentry, ANodeIsNotDestroyedWhileItsOwnCallbackRuns) {
    Node* board = Node::create();
    scene()->addChild(board);
    Watched* egg = Watched::create(&journal, "egg");
    board->addChild(egg);
    std::string seenInside;
    egg->runAction(CallFunc::create([&] {
        egg->removeFromParent();
        // The destructor writes to the journal, so an empty journal right after the removal proves
        // that the node still exists.
        seenInside = journal.empty() ? "alive" : "destroyed";
        egg->setPosition(1, 1);  // still safe to touch
    }));
    stepFrames(1);
    EXPECT_EQ(seenInside, "alive");
    // The node outlives its callback but not the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"egg destroyed"}));
}

TEST_F(LifetimeAndReentry, ReplacingTheSceneFromACallbackIsSafe) {
    Node* splash = Node::create();
    scene()->addChild(splash);
    Scene* next = nullptr;
    splash->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                           next = Scene::create();
                                           director()->replaceScene(next);
                                       }),
                                       CallFunc::create([&] { splash->runAction(DelayTime::create(1)); })));
    stepFrames(6);
    EXPECT_EQ(director()->getRunningScene(), next);
    // Steps on after the switch, when an action left over from the old scene would have to run on
    // a target that is gone.
    stepFrames(2);
}

}  // namespace
