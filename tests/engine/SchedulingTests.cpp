// Per-frame updates, timers and per-node pause.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "support/HeadlessTestBase.h"

using namespace engine;

namespace {

// Puts small nodes under the headless scene, advances whole frames with stepFrames and compares
// what ran with exact expected lists. An Updater appends its name to a log owned by the test, so
// the order of the log is the order of the update calls. Timers record framesStepped() instead,
// which pins a callback to its frame. A frame lasts 1/60 s, so the delays below are chosen to come
// out as whole numbers of frames.
class Scheduling : public test::HeadlessTestBase {};

class Updater : public Node {
public:
    // The log is kept as a plain pointer and update() uses it unchecked, so it must outlive the
    // node's last update.
    static Updater* create(std::vector<std::string>* log, std::string name) {
        auto* node = new Updater();
        node->log_ = log;
        node->name_ = std::move(name);
        return createdOrNull(node, node->init());
    }
    void update(float dt) override {
        log_->push_back(name_);
        lastDt = dt;
        if (onUpdate) onUpdate();
    }
    // Negative until the first update, so a node that never ran cannot pass a check against a real
    // frame time.
    float lastDt = -1.f;
    std::function<void()> onUpdate;

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

TEST_F(Scheduling, UpdatesRunInTheOrderTheyWereScheduledFromTheNextTick) {
    std::vector<std::string> log;
    Updater* board = Updater::create(&log, "board");
    Updater* fossil = Updater::create(&log, "fossil");
    scene()->addChild(board);
    board->addChild(fossil);
    // The child is scheduled before its parent, so the expected order can only come from the
    // scheduling, not from the tree.
    fossil->scheduleUpdate();
    board->scheduleUpdate();
    EXPECT_TRUE(board->isScheduledUpdate());
    EXPECT_TRUE(log.empty());
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"fossil", "board", "fossil", "board"}));
    EXPECT_FLOAT_EQ(board->lastDt, 1.f / 60.f);
    board->unscheduleUpdate();
    log.clear();
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"fossil"}));
}

TEST_F(Scheduling, ActionsStepBeforeUpdatesInAFrame) {
    std::vector<std::string> log;
    Updater* board = Updater::create(&log, "update");
    scene()->addChild(board);
    // Scheduled before the action is started, so "action" coming first shows the order of the
    // phases and not that of the calls.
    board->scheduleUpdate();
    board->runAction(CallFunc::create([&] { log.push_back("action"); }));
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update"}));
}

TEST_F(Scheduling, AnUpdateSeesActionsThatEndedEarlierInTheSameFrameAsGone) {
    // The board asks "has this egg a running action?" in its update, after the egg's blink ended that frame.
    std::vector<std::string> log;
    Updater* board = Updater::create(&log, "board");
    Node* egg = Node::create();
    scene()->addChild(board);
    board->addChild(egg);
    egg->runAction(Blink::create(0.1f, 1));
    board->scheduleUpdate();
    std::vector<size_t> seen;
    board->onUpdate = [&] { seen.push_back(egg->getNumberOfRunningActions()); };
    stepFrames(7);
    // 0.1 s is six frames: five updates still count the blink, and the sixth already reads 0
    // because the actions stepped before it.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 1, 1, 1, 1, 0, 0}));
}

TEST_F(Scheduling, TimersFireAfterTheirDelayAndRepeatCount) {
    Node* node = Node::create();
    scene()->addChild(node);
    std::vector<int> once, repeated, everyFrame;
    node->scheduleOnce([&](float) { once.push_back(framesStepped()); }, 0.5f, "once");
    // A repeat count of 2 means two firings after the first. 0.25 s is 15 frames, so it fires in
    // frames 15, 30 and 45 and then stops, although 60 frames are stepped.
    node->schedule([&](float) { repeated.push_back(framesStepped()); }, 0.25f, 2, 0.f, "repeated");
    node->schedule([&](float) { everyFrame.push_back(framesStepped()); }, 0.f, "frame");
    stepFrames(60);
    // Callbacks see framesStepped() before the frame counter is bumped, so frame N reads N-1.
    EXPECT_EQ(once, (std::vector<int>{29}));
    EXPECT_EQ(repeated, (std::vector<int>{14, 29, 44}));
    EXPECT_EQ(everyFrame.size(), 60u);
    node->unschedule("frame");
    stepFrames(5);
    EXPECT_EQ(everyFrame.size(), 60u);
}

TEST_F(Scheduling, PauseIsPerNodeKeepsTimeAndResumeDoesNotRestartWhatWasStopped) {
    std::vector<std::string> log;
    Updater* board = Updater::create(&log, "board");
    Updater* egg = Updater::create(&log, "egg");
    Updater* piece = Updater::create(&log, "piece");
    scene()->addChild(board);
    board->addChild(egg);
    egg->addChild(piece);
    for (Updater* n : {board, egg, piece}) n->scheduleUpdate();
    int boardTimer = 0;
    board->schedule([&](float) { ++boardTimer; }, 0.5f, "timer");
    // 60 points in 1 s is one point a frame, so the 15 frames before the pause and the 30 during
    // it must bring the piece to 45.
    piece->runAction(MoveBy::create(1.f, {60, 0}));
    stepFrames(15);
    board->pause();
    egg->pause();
    log.clear();
    stepFrames(30);
    EXPECT_EQ(log, std::vector<std::string>(30, "piece"));  // grandchildren are not paused
    EXPECT_NEAR(piece->getPositionX(), 45.f, 1e-3f);
    // Had the pause not held the timer's clock, its 30 frames would have been over by now, 45
    // frames in.
    EXPECT_EQ(boardTimer, 0);
    Updater* late = Updater::create(&log, "late");
    board->addChild(late);
    late->scheduleUpdate();
    log.clear();
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"piece", "late"}));  // added after the pause: runs

    // Unscheduled while paused: resume() must not bring this update back, so "egg" is missing from
    // the next log. The board returns to its old place ahead of the piece.
    egg->unscheduleUpdate();
    board->resume();
    egg->resume();
    log.clear();
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"board", "piece", "late"}));
    stepFrames(14);
    EXPECT_EQ(boardTimer, 1);  // 15 frames before the pause + 15 after it
}

}  // namespace
