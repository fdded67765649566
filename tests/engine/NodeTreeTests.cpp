// Child order, tags, add/remove with and without clean-up, enter/exit order, lifetime, opacity and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/HeadlessTestBase.h"
#include "support/RecordingRenderer.h"

using namespace engine;

namespace {

// Pins down how the node tree behaves: sibling order, tags, entering and leaving, ownership,
// cascading opacity and colour, and what reaches the renderer. Nodes that log their lifecycle
// calls write into the fixture's journal, and tests compare that list with the exact expected
// order. Drawing tests install a recording renderer, step one frame and read back its calls.
// Lifetime tests depend on stepping a frame, because a newly created node is held by an
// auto-release reference until the frame ends.
class NodeTree : public test::HeadlessTestBase {
protected:
    // Outlives TearDown, which exits and destroys whatever the scene still holds.
    std::vector<std::string> journal;
};

// Records lifecycle calls into a shared journal.
class JournalNode : public Node {
public:
    // The journal pointer goes in before init because the destructor writes through it, so it must
    // be valid before the node can be freed for whatever reason.
    static JournalNode* create(std::string name, std::vector<std::string>* journal) {
        auto* node = new JournalNode();
        node->name_ = std::move(name);
        node->journal_ = journal;
        return createdOrNull(node, node->init());
    }
    const char* getClassName() const override { return "JournalNode"; }
    // The two entries bracket the base call. The second one counts the children already running,
    // which shows whether they were entered before the base returned.
    void onEnter() override {
        journal_->push_back(name_ + ".onEnter");
        Node::onEnter();
        journal_->push_back(name_ + ".entered children=" + std::to_string(enteredChildren()));
    }
    // Logs before calling the base, so a parent's entry comes ahead of those its children write
    // while the base call passes the exit down.
    void onExit() override {
        journal_->push_back(name_ + ".onExit");
        Node::onExit();
    }
    void cleanup() override {
        journal_->push_back(name_ + ".cleanup");
        Node::cleanup();
    }
    // This body runs before the base destructor, so a parent is logged ahead of the children that
    // are released with it.
    ~JournalNode() override { journal_->push_back(name_ + ".destroyed"); }

private:
    // Counts direct children and ignores deeper descendants, so a chain of three nodes reports 1
    // at each level above the last.
    int enteredChildren() const {
        int n = 0;
        for (Node* child : getChildren()) n += child->isRunning() ? 1 : 0;
        return n;
    }
    std::string name_;
    // Not owned; the vector must outlive the node, whose destructor still appends to it.
    std::vector<std::string>* journal_ = nullptr;
};

// Turns the child order into a plain list of tags that a test can compare in one expectation.
std::vector<int> tagsInOrder(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

// The caller must add the node to a parent or hold a reference before the frame ends, or it is
// released.
Node* tagged(int tag) {
    Node* node = Node::create();
    node->setTag(tag);
    return node;
}

TEST_F(NodeTree, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    parent->addChild(tagged(1), 5);
    parent->addChild(tagged(2), -1);
    parent->addChild(tagged(3), 5);
    parent->addChild(tagged(4), 0);
    parent->addChild(tagged(5), -1);
    // Sorted by z: -1 holds 2 then 5, 0 holds 4, and 5 holds 1 then 3. Equal z values keep the
    // order in which the children were added.
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{2, 5, 4, 1, 3}));
}

TEST_F(NodeTree, ChangingZMovesTheChildBehindItsNewEqualZSiblingsAndAnUnchangedZIsANoOp) {
    Node* parent = Node::create();
    Node* a = tagged(1);
    Node* b = tagged(2);
    Node* c = tagged(3);
    parent->addChild(a, 1);
    parent->addChild(b, 2);
    parent->addChild(c, 2);
    // Node 1 joins z 2 after nodes 2 and 3, which were there already, so it goes last even though
    // it was added to the parent first.
    a->setLocalZOrder(2);
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{2, 3, 1}));
    b->setLocalZOrder(2);  // same z every frame must not reshuffle equal rows
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{2, 3, 1}));
    c->setLocalZOrder(0);
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{3, 2, 1}));
}

// The match with the lower z wins although it was added second, so the search follows the sorted
// order rather than arrival.
TEST_F(NodeTree, GetChildByTagFindsTheFirstInChildOrder) {
    Node* parent = Node::create();
    Node* late = tagged(5);
    Node* early = tagged(5);
    parent->addChild(late, 3);
    parent->addChild(early, 1);
    parent->addChild(tagged(7), 0, 9);
    EXPECT_EQ(parent->getChildByTag(5), early);
    EXPECT_EQ(parent->getChildByTag(9)->getTag(), 9);  // addChild(child, z, tag) sets the tag
    // The node was created with tag 7, but the tag passed to addChild replaced it with 9, so the
    // old tag no longer finds anything.
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);
    EXPECT_EQ(Node::create()->getTag(), -1);
}

TEST_F(NodeTree, AddingNullOrAnAlreadyParentedChildIsALoggedNoOp) {
    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so it has to be removed before the vector
    // goes out of scope.
    int sink = addLogSink([&](const std::string&, const std::string& text) { lines.push_back(text); });
    Node* parent = Node::create();
    parent->addChild(nullptr);
    parent->addChild(nullptr, 3, 4);
    Node* child = Node::create();
    parent->addChild(child);
    // The second parent is refused and the child stays where it was; moving a child means removing
    // it from its old parent first.
    Node::create()->addChild(child);
    removeLogSink(sink);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(child->getParent(), parent);
    // One line for each of the two null children and one for the child that already had a parent.
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(NodeTree, EnteringRunsOverridesFirstThenChildrenThenMarksRunning) {
    JournalNode* overlay = JournalNode::create("overlay", &journal);
    JournalNode* menu = JournalNode::create("menu", &journal);
    JournalNode* item = JournalNode::create("item", &journal);
    menu->addChild(item);
    overlay->addChild(menu);
    EXPECT_TRUE(journal.empty());  // nothing runs while the tree is detached

    scene()->addChild(overlay);  // the scene runs: entering happens inside addChild
    // Entries nest: the way down logs overlay, menu, item, and the way back logs item, menu,
    // overlay. The count of 1 for menu means item was already running when the base onEnter of
    // menu returned.
    EXPECT_EQ(journal, (std::vector<std::string>{"overlay.onEnter", "menu.onEnter", "item.onEnter",
                                                 "item.entered children=0", "menu.entered children=1",
                                                 "overlay.entered children=1"}));
    EXPECT_TRUE(overlay->isRunning());
    EXPECT_TRUE(item->isRunning());
}

TEST_F(NodeTree, RemovingWithCleanupExitsCleansAndReleasesTheSubtree) {
    JournalNode* parent = JournalNode::create("parent", &journal);
    parent->addChild(JournalNode::create("child", &journal));
    scene()->addChild(parent);
    stepFrames(1);  // the creation's auto-release is gone: only the scene holds it now
    // Drops the entries written on entering, so the comparison covers the removal alone.
    journal.clear();
    parent->removeFromParent();
    // The whole subtree exits before any of it is cleaned up, and destruction comes last. A node's
    // cleanup can therefore count on its descendants having exited already.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.onExit", "child.onExit", "parent.cleanup", "child.cleanup",
                                                 "parent.destroyed", "child.destroyed"}));
}

TEST_F(NodeTree, ANodeDiesWithItsLastReferenceAndAnUnretainedOneAtTheEndOfTheFrame) {
    JournalNode* probe = JournalNode::create("probe", &journal);
    // The single reference is the auto-release one, which the end of the frame drops; with no
    // parent to take another, the probe dies there.
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.destroyed"}));

    journal.clear();
    // Three references exist at first: this pointer, the scene's and the auto-release one. The
    // frame step and the removal drop the other two, so clearing held is what destroys the node.
    RefPtr<JournalNode> held(JournalNode::create("held", &journal));
    scene()->addChild(held.get());
    stepFrames(1);
    held->removeFromParent();
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "held.destroyed") == journal.end());
    held = nullptr;
    EXPECT_EQ(journal.back(), "held.destroyed");
}

// Covers three separate ways to fail: an unknown frame name, a missing file and a null frame.
// Callers must check the result before using it.
TEST_F(NodeTree, CreateReturnsNullWhenInitFails) {
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(Sprite::create("no_such_file.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(NodeTree, RemovingWithoutCleanupOnlyPausesActionsAndUpdatesUntilReAdded) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(MoveBy::create(1.f, {60, 0}));
    stepFrames(30);
    // Needed because the auto-release reference is gone after the frames above; without it,
    // removal would drop the scene's reference and could free the node before it is added again.
    RefPtr<Node> keep(node);
    node->removeFromParentAndCleanup(false);
    stepFrames(30);
    // The move covers 60 points in 60 frames, so it stands at 30 when the node leaves. The 30
    // frames spent outside the tree add nothing, and the action still counts as running, ready to
    // cover the other 30.
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene()->addChild(node);
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTree, OpacityReachesChildrenOnlyThroughACascadingParent) {
    Node* badge = Node::create();
    Node* spinner = Node::create();
    badge->addChild(spinner);
    badge->setOpacity(0);
    EXPECT_EQ(spinner->getDisplayedOpacity(), 255);  // not cascading: the child stays visible

    Node* arrow = Node::create();
    Node* head = Node::create();
    Node* tip = Node::create();
    head->addChild(tip);
    arrow->addChild(head);
    arrow->setCascadeOpacityEnabled(true);
    arrow->setOpacity(189);
    EXPECT_EQ(head->getDisplayedOpacity(), 189);
    EXPECT_EQ(tip->getDisplayedOpacity(), 255);  // head itself does not cascade
    head->setOpacity(128);
    // Integer arithmetic that rounds down: 189 × 128 / 255 = 94. The child's own opacity and its
    // parent's displayed opacity are multiplied, not replaced.
    EXPECT_EQ(head->getDisplayedOpacity(), 189 * 128 / 255);
    Node* late = Node::create();
    arrow->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 189);  // added later, still multiplied in
    arrow->setCascadeOpacityEnabled(false);
    // Switching the cascade off restores the child's own opacity at once, with no frame step in
    // between.
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
}

TEST_F(NodeTree, ColourDoesNotCascadeByDefault) {
    Node* fragment = Node::create();
    Node* glow = Node::create();
    fragment->addChild(glow);
    fragment->setColor(Color3B::BLACK);
    EXPECT_EQ(glow->getDisplayedColor(), Color3B::WHITE);
    // The colour was set before the cascade was enabled, so enabling it has to push the existing
    // colour down to the children.
    fragment->setCascadeColorEnabled(true);
    EXPECT_EQ(glow->getDisplayedColor(), Color3B::BLACK);
}

TEST_F(NodeTree, DrawingFollowsZWithNegativeChildrenBeforeTheParentAndSkipsHiddenSubtrees) {
    addFrame("parent.png", 10, 10);
    addFrame("stick.png", 10, 10);
    addFrame("front.png", 10, 10);
    addFrame("back.png", 10, 10);
    addFrame("hidden.png", 10, 10);
    addFrame("hidden_child.png", 10, 10);
    Sprite* parent = Sprite::createWithSpriteFrameName("parent.png");
    // Children are added out of z order on purpose, so the drawn order cannot pass merely by
    // following arrival.
    parent->addChild(Sprite::createWithSpriteFrameName("front.png"), 2);
    parent->addChild(Sprite::createWithSpriteFrameName("stick.png"), -1);
    parent->addChild(Sprite::createWithSpriteFrameName("back.png"), 0);
    Sprite* hidden = Sprite::createWithSpriteFrameName("hidden.png");
    hidden->addChild(Sprite::createWithSpriteFrameName("hidden_child.png"));
    // The child stays visible in its own right; it must be skipped because its parent is hidden.
    hidden->setVisible(false);
    parent->addChild(hidden, 1);
    scene()->addChild(parent);

    test::RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    stepFrames(1);
    std::vector<std::string> drawn;
    for (const auto& call : renderer.calls) drawn.push_back(call.texturePath);
    // The parent draws between z -1 and z 0, so a child at 0 already lies on top of it. The hidden
    // node at z 1 leaves no trace between back and front.
    EXPECT_EQ(drawn, (std::vector<std::string>{"stick.png", "parent.png", "back.png", "front.png"}));
}

TEST_F(NodeTree, SpriteQuadsCarryTheTransformAndDisplayedColour) {
    addFrame("egg.png", 40, 20);
    Sprite* egg = Sprite::createWithSpriteFrameName("egg.png");
    egg->setPosition(100, 100);
    egg->setColor(Color3B::GRAY);
    egg->setOpacity(100);
    scene()->addChild(egg);
    test::RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    stepFrames(1);
    // Stops the test here if nothing was drawn, since indexing an empty list below would be
    // undefined.
    ASSERT_EQ(renderer.calls.size(), 1u);
    const auto& call = renderer.calls[0];
    // The 40 × 20 sprite is centred on (100, 100), so corner 0 is the bottom-left at (80, 90) and
    // corner 2 the top-right at (120, 110).
    EXPECT_EQ(call.corners[0], Vec2(80, 90));
    EXPECT_EQ(call.corners[2], Vec2(120, 110));
    // Opacity travels in the alpha channel alone; the grey stays at 166 and is not scaled down by
    // 100 / 255.
    EXPECT_EQ(call.state.color, Color4B(166, 166, 166, 100));

    // Clears the first frame's call so that index 0 below refers to the flipped sprite.
    renderer.calls.clear();
    egg->setFlippedX(true);
    stepFrames(1);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].corners[0], Vec2(120, 90));  // left and right swapped
}

TEST_F(NodeTree, SetSpriteFrameTakesTheNewSizeAndIgnoresUnknownNames) {
    addFrame("tanksheet_01.png", 60, 80);
    addFrame("tanksheet_die.png", 70, 50);
    Sprite* tank = Sprite::createWithSpriteFrameName("tanksheet_01.png");
    ASSERT_NE(tank, nullptr);
    tank->setSpriteFrame("tanksheet_die.png");
    EXPECT_EQ(tank->getContentSize(), Size(70, 50));
    EXPECT_EQ(tank->getSpriteFrameName(), "tanksheet_die.png");
    // An unknown name must leave both the name and the size as they were, rather than a
    // half-changed sprite.
    tank->setSpriteFrame("tanksheet_missing.png");
    EXPECT_EQ(tank->getSpriteFrameName(), "tanksheet_die.png");
    EXPECT_EQ(tank->getContentSize(), Size(70, 50));
}

TEST_F(NodeTree, EveryNodeReportsItsMostDerivedClassName) {
    EXPECT_STREQ(Node::create()->getClassName(), "Node");
    EXPECT_STREQ(Sprite::create()->getClassName(), "Sprite");
    EXPECT_STREQ(Layer::create()->getClassName(), "Layer");
    EXPECT_STREQ(LayerColor::create()->getClassName(), "LayerColor");
    // Called through a base pointer, so the result depends on the virtual override and not on the
    // pointer's type.
    Node* asNode = JournalNode::create("x", &journal);
    EXPECT_STREQ(asNode->getClassName(), "JournalNode");
    stepFrames(1);
}

TEST_F(NodeTree, ScenesAndLayersSpanTheVisibleSize) {
    EXPECT_EQ(scene()->getContentSize(), Size(375, 667));
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 120));
    EXPECT_EQ(shade->getContentSize(), Size(375, 667));
    EXPECT_EQ(shade->getAnchorPoint(), Vec2(0, 0));
    // The opacity comes from the alpha of the colour passed to create, 120 here.
    EXPECT_EQ(shade->getOpacity(), 120);
    EXPECT_EQ(LayerColor::create(Color4B::WHITE, 20, 30)->getContentSize(), Size(20, 30));
}

}  // namespace

namespace {

// Adds a sibling from its own onEnter, as overlays that build themselves on entering do.
class SiblingAdder : public engine::Node {
public:
    static SiblingAdder* create() {
        auto* node = new SiblingAdder();
        return engine::createdOrNull(node, node->init());
    }
    // Needs a parent, so the node must be entered as someone's child. The sibling is added while
    // the parent is still going through its own children, so that pass has to cope with the list
    // growing.
    void onEnter() override {
        sibling = engine::Node::create();
        getParent()->addChild(sibling);
        engine::Node::onEnter();
    }
    // Null until onEnter runs. It holds no reference, so it is valid while the parent keeps the
    // sibling as a child.
    engine::Node* sibling = nullptr;
};

TEST_F(NodeTree, ChildrenAddedWhileTheirParentEntersAreEnteredToo) {
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    auto* adder = SiblingAdder::create();
    parent->addChild(adder);
    // Entering the parent triggers the adder, which appends the sibling during the same call; no
    // frame step follows, so the sibling must be running by the time addChild returns.
    scene()->addChild(parent.get());
    ASSERT_NE(adder->sibling, nullptr);
    EXPECT_TRUE(adder->sibling->isRunning());
    EXPECT_TRUE(parent->isRunning());
}

}  // namespace
