// A seeded storm of game-like changes made from inside callbacks, updates and touch handlers, checking after
// every frame that the tree is consistent: each child knows its parent, and a node runs exactly when it is in
// the running scene. Under AddressSanitizer this also catches use-after-free in the re-entrant paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Node.h"
#include "support/HeadlessTestBase.h"

using namespace engine;

namespace {

// Calls mutate() from the test loop, from delayed and repeating actions and from touch handlers,
// so the tree changes while the engine is still working through its actions or listeners. The
// callbacks share one generator, seed_, so the order in which the engine runs them decides which
// changes follow. They also capture the fixture, which therefore has to outlive their last call.
// After each frame the test walks the whole tree and compares it with what the running scene
// implies.
class TreeStress : public test::HeadlessTestBase {
protected:
    uint32_t next() {
        // Unsigned arithmetic wraps at 2^32, which is the generator's modulus. The low eight bits
        // repeat after short periods, so they are dropped: from 7 the state becomes 1025555898 and
        // the result 4006077, which below(12) would turn into 9.
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 8;
    }
    // Gives 0 to n - 1; n must be positive, as 0 would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

    // Every node of the running scene, depth first.
    std::vector<Node*> allNodes() const {
        // A snapshot of plain pointers, good only until the next change to the tree. It holds at
        // least the scene itself, so mutate() has a target to pick.
        std::vector<Node*> out;
        std::function<void(Node*)> walk = [&](Node* n) {
            out.push_back(n);
            for (Node* c : n->getChildren()) walk(c);
        };
        walk(scene());
        return out;
    }

    void checkConsistent(Node* node, bool inRunningScene) {
        // Expectations, not assertions, so one bad node does not hide others in the same walk.
        EXPECT_EQ(node->isRunning(), inRunningScene);
        for (Node* child : node->getChildren()) {
            EXPECT_EQ(child->getParent(), node);
            checkConsistent(child, inRunningScene);
        }
    }

    // One random change, as game code would make it.
    void mutate() {
        std::vector<Node*> nodes = allNodes();
        Node* target = nodes[static_cast<size_t>(below(static_cast<int>(nodes.size())))];
        switch (below(12)) {
            // Five of the twelve draws add a node, to outweigh the removals and let the tree grow.
            case 0:
            case 9:
            case 10:
            case 11:
            case 1: {
                Node* child = Node::create();
                target->addChild(child, below(5) - 1, below(4));
                // The delay is 0 to 0.45 s, after which the child makes one more change, unless it
                // was removed or its actions were stopped first.
                child->runAction(Sequence::create(DelayTime::create(0.05f * static_cast<float>(below(10))),
                                                  CallFunc::create([this] { mutate(); })));
                break;
            }
            case 2:
                // The target is picked at random, so a callback may remove its own node or an
                // ancestor of it. The scene is spared because it is the root of every check.
                if (target != scene()) target->removeFromParentAndCleanup(below(4) != 0);
                break;
            case 3:
                target->runAction(RepeatForever::create(Sequence::create(
                    EaseSineOut::create(MoveBy::create(0.1f, {1, 0})), CallFunc::create([this] { if (below(8) == 0) mutate(); }))));
                break;
            case 4:
                target->stopAllActions();
                break;
            case 5:
                // 0.02 s is longer than one frame and shorter than two, so the node removes itself
                // from within a later action step.
                if (target != scene()) target->runAction(Sequence::create(DelayTime::create(0.02f), RemoveSelf::create()));
                break;
            case 6:
                target->setLocalZOrder(below(5) - 1);
                break;
            case 7:
                if (target->isPaused()) {
                    target->resume();
                } else if (target != scene()) {
                    target->pause();
                }
                break;
            case 8: {
                auto* listener = EventListenerTouchOneByOne::create();
                listener->setSwallowTouches(below(2) == 0);
                // The change comes before the answer, so the listener's own node may already be
                // out of the tree when this returns.
                listener->onTouchBegan = [this](Touch*, Event*) {
                    mutate();
                    return below(2) == 0;
                };
                listener->onTouchEnded = [this](Touch*, Event*) { mutate(); };
                director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
                break;
            }
        }
    }

    size_t peak = 0;
    uint32_t seed_ = 7u;
};

TEST_F(TreeStress, RandomChangesFromCallbacksKeepTheTreeConsistent) {
    for (int i = 0; i < 20; ++i) mutate();
    for (int frame = 0; frame < 600; ++frame) {
        // Both ends of the touch are queued together, every seventh frame; the direct change below
        // comes every fifth, so the two coincide only every 35 frames.
        if (frame % 7 == 0) {
            director()->queueTouch(engine::TouchPhase::Began, 0, {10, 10});
            director()->queueTouch(engine::TouchPhase::Ended, 0, {10, 10});
        }
        if (frame % 5 == 0) mutate();
        stepFrames(1);
        checkConsistent(scene(), true);
        peak = std::max(peak, allNodes().size());
        // Stops at the first inconsistent frame, since later ones would only repeat its failures.
        if (HasFailure()) break;
    }
    EXPECT_GT(peak, 40u);  // the storm really built a tree
}

}  // namespace
