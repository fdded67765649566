// MoveEachBy: several nodes moved on one clock, each exactly as its own move would move it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Node.h"
#include "support/HeadlessTestBase.h"

using namespace engine;

namespace {

// Counts its own destruction, to show what an action keeps alive.
class CountedNode : public Node {
public:
    static CountedNode* create(int* destroyed) {
        auto* node = new CountedNode(destroyed);
        return createdOrNull(node, node->init());
    }
    ~CountedNode() override { ++*destroyed_; }

private:
    explicit CountedNode(int* destroyed) : destroyed_(destroyed) {}
    int* destroyed_;
};

uint64_t bits(Vec2 v) {
    return (uint64_t{std::bit_cast<uint32_t>(v.x)} << 32) | std::bit_cast<uint32_t>(v.y);
}

class MoveEachByTest : public test::HeadlessTestBase {
protected:
    // Offsets and start points with awkward float values, so any change in the order of operations shows.
    static Vec2 delta(int i) { return {0.1f * static_cast<float>(i * 7 - 23) / 3.f, -17.3f / static_cast<float>(i + 3)}; }
    static Vec2 start(int i) { return {187.5f + 0.37f * static_cast<float>(i), 333.3f - 1.1f * static_cast<float>(i)}; }
};

// Each node of the group against a twin running its own EaseSineOut(MoveBy), frame by frame, bit for bit, with
// fixed and uneven frame times and a direct setPosition on one node in the middle.
TEST_F(MoveEachByTest, EveryNodeMatchesItsOwnEasedMoveBitForBitAndEndsInTheSameFrame) {
    struct Case {
        float duration;
        bool fixedStep;
    };
    const Case cases[] = {{1.25f * 0.7319f, true}, {1.25f * 1.013f, false}, {0.2f, true}, {0.f, true}};
    const double uneven[] = {0.0151, 1.0 / 60.0, 0.0213, 0.0099, 0.0334, 0.017};
    constexpr int kNodes = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        director()->setFixedStep(c.fixedStep);
        Node* holder = Node::create();
        scene()->addChild(holder);
        std::vector<Node*> group, twins;
        std::vector<MoveEachBy::Move> moves;
        for (int i = 0; i < kNodes; ++i) {
            for (std::vector<Node*>* list : {&group, &twins}) {
                Node* node = Node::create();
                node->setPosition(start(i));
                holder->addChild(node);
                list->push_back(node);
            }
            moves.push_back({group.back(), delta(i)});
            twins.back()->runAction(EaseSineOut::create(MoveBy::create(c.duration, delta(i))));
        }
        group.front()->runAction(EaseSineOut::create(MoveEachBy::create(c.duration, moves)));

        int groupEnd = -1, twinsEnd = -1;
        bool nudged = false;
        for (int frame = 1; frame <= 120 && (groupEnd < 0 || twinsEnd < 0); ++frame) {
            if (c.fixedStep) {
                stepFrames(1);
            } else {
                director()->mainLoop(uneven[frame % 6]);
            }
            if (frame == 5 && groupEnd < 0) {
                group[3]->setPosition(group[3]->getPosition() + Vec2{0.3f, -0.7f});
                twins[3]->setPosition(twins[3]->getPosition() + Vec2{0.3f, -0.7f});
                nudged = true;
            }
            for (int i = 0; i < kNodes; ++i) {
                ASSERT_EQ(bits(group[i]->getPosition()), bits(twins[i]->getPosition())) << "node " << i << " frame " << frame;
            }
            if (groupEnd < 0 && group.front()->getNumberOfRunningActions() == 0) groupEnd = frame;
            if (twinsEnd < 0 && twins.back()->getNumberOfRunningActions() == 0) twinsEnd = frame;
        }
        EXPECT_GT(groupEnd, 0);
        EXPECT_EQ(groupEnd, twinsEnd);
        for (int i = 0; i < kNodes; ++i) {
            if (i == 3 && nudged) continue;
            EXPECT_EQ(group[i]->getPosition(), start(i) + delta(i));
        }
        holder->removeFromParent();
    }
}

// A node taken out of the tree mid-way (with clean-up, nothing else holding it) stays alive and where it was;
// a paused one waits; the others go on to their ends; everything is freed once the move is over.
TEST_F(MoveEachByTest, NodesLeavingOrPausingMidWayAreKeptAliveAndLeftWhereTheyAre) {
    int destroyed = 0;
    Node* holder = Node::create();
    scene()->addChild(holder);
    std::vector<Node*> nodes;
    std::vector<MoveEachBy::Move> moves;
    for (int i = 0; i < 4; ++i) {
        Node* node = CountedNode::create(&destroyed);
        holder->addChild(node);
        nodes.push_back(node);
        moves.push_back({node, {60.f, 0.f}});
    }
    nodes[0]->runAction(MoveEachBy::create(1.f, moves));
    stepFrames(30);
    nodes[1]->removeFromParent();  // its last owner but the move
    nodes[2]->pause();
    EXPECT_EQ(destroyed, 0);
    stepFrames(10);
    EXPECT_EQ(destroyed, 0);
    EXPECT_FLOAT_EQ(nodes[1]->getPositionX(), 30.f);
    EXPECT_FLOAT_EQ(nodes[2]->getPositionX(), 30.f);
    EXPECT_FLOAT_EQ(nodes[3]->getPositionX(), 40.f);
    nodes[2]->resume();
    stepFrames(20);
    EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(nodes[0]->getPosition(), Vec2(60.f, 0.f));
    EXPECT_EQ(nodes[2]->getPosition(), Vec2(60.f, 0.f));
    EXPECT_EQ(nodes[3]->getPosition(), Vec2(60.f, 0.f));
    EXPECT_EQ(destroyed, 1);  // the removed one, released with the finished move
    holder->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(destroyed, 4);
}

// The clock's parent goes away mid-way, with or without clean-up: the clock, the move and every moved node die
// with it (the move does not keep its own clock alive).
TEST_F(MoveEachByTest, ParentGoingAwayMidWayFreesTheClockTheMoveAndTheMovedNodes) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup);
        int destroyed = 0;
        Node* egg = CountedNode::create(&destroyed);
        scene()->addChild(egg);
        std::vector<MoveEachBy::Move> moves;
        for (int i = 0; i < 5; ++i) {
            Node* piece = CountedNode::create(&destroyed);
            egg->addChild(piece);
            moves.push_back({piece, delta(i)});
        }
        egg->getChildren().front()->runAction(EaseSineOut::create(MoveEachBy::create(1.f, moves)));
        egg->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(cleanup)));
        stepFrames(31);
        EXPECT_EQ(destroyed, 6);
    }
}

TEST_F(MoveEachByTest, CloneMovesTheSameNodesByTheSameDeltas) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    MoveEachBy* original = MoveEachBy::create(0.5f, {{a, {10.f, 0.f}}, {nullptr, {1.f, 1.f}}, {b, {0.f, -20.f}}});
    scene()->runAction(original->clone());
    stepFrames(30);
    EXPECT_EQ(a->getPosition(), Vec2(10.f, 0.f));
    EXPECT_EQ(b->getPosition(), Vec2(0.f, -20.f));
}

}  // namespace
