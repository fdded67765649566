// Touch priority, claiming and swallowing, listeners bound to nodes, pause, custom events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "support/HeadlessTestBase.h"

using namespace engine;

namespace {

// Checks which listeners hear a touch or custom event, and in what order. Helpers attach listeners
// that write to a shared journal; a test then sends touches and compares the journal with the
// exact lines expected. Listeners are ranked by where their node stands in the scene tree, and the
// one drawn last is asked first. Returning true from onTouchBegan claims the touch, and only
// claimers get its later phases; a claimer that swallows also keeps it from those ranked below.
// Pausing, detaching or removing the node silences its listener.
constexpr TouchPhase Began = TouchPhase::Began, Moved = TouchPhase::Moved, Ended = TouchPhase::Ended;

class Events : public test::HeadlessTestBase {
protected:
    EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

    // A listener that records into `journal` and claims when `claims` says so.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name and the claim flag are captured by value because the listener outlives this
        // call and the caller's string.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch* t, Event*) {
            // The delta is cut to a whole number, so tests move touches by whole points to get
            // exact lines.
            journal.push_back(name + " moved " + std::to_string(static_cast<int>(t->getDelta().x)));
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // A button: a node of the given box whose listener claims touches inside it and fires on release.
    Node* button(Node* parent, const std::string& name, Rect box, int z = 0) {
        Node* node = Node::create();
        node->setContentSize(box.size);
        node->setPosition(box.origin);
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // The bounding box is in the parent's space, so the touch is converted there first. With
        // the box {100, 100, 80, 40} under a parent at the origin, (120, 110) is claimed and (10,
        // 10) is declined.
        listener->onTouchBegan = [node](Touch* t, Event*) {
            return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(t->getLocation()));
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " pressed"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    // The size has no bearing on listen(): its handlers do no hit test and hear touches anywhere
    // on the screen. Only button() looks at a box.
    Node* child(Node* parent, int z = 0) {
        Node* node = Node::create();
        node->setContentSize({375, 667});
        parent->addChild(node, z);
        return node;
    }

    std::vector<std::string> journal;
};

TEST_F(Events, AMenuOnTheSceneBeatsTheScenesOwnSwallowAllListener) {
    listen(scene(), "scene", true, true);
    Node* menu = child(scene(), 1);
    button(menu, "play", {100, 100, 80, 40});
    // Inside the button, which claims and swallows, so the scene's listener is never asked.
    tap({120, 110});
    EXPECT_EQ(journal, (std::vector<std::string>{"play pressed"}));
    journal.clear();
    // Outside the button, which declines. Its swallow flag counts only together with a claim, so
    // the scene is asked next.
    tap({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"scene began", "scene ended"}));
}

TEST_F(Events, AnOverlayAndItsMenuShieldEverythingBelow) {
    Node* board = child(scene(), 2);
    listen(board, "board", true, false);
    Node* hud = child(scene(), 4);
    button(hud, "pause", {300, 600, 60, 60});
    Node* overlay = child(scene(), 10);
    listen(overlay, "overlay", true, true);
    Node* overlayMenu = child(overlay, 1);
    button(overlayMenu, "resume", {150, 300, 80, 40});

    // The menu is a child of the overlay and is drawn over it, so it is asked before the overlay's
    // own swallowing listener.
    tap({160, 310});
    EXPECT_EQ(journal, (std::vector<std::string>{"resume pressed"}));
    journal.clear();
    tap({310, 610});  // the HUD's pause button sits under the overlay
    EXPECT_EQ(journal, (std::vector<std::string>{"overlay began", "overlay ended"}));
    journal.clear();
    // Removal takes the overlay's listener and its menu's along. The pause button then swallows
    // the touch, which is why the board, though it claims everything, stays silent.
    overlay->removeFromParent();
    tap({310, 610});
    EXPECT_EQ(journal, (std::vector<std::string>{"pause pressed"}));
}

TEST_F(Events, PriorityFollowsReverseDrawingOrder) {
    // Names tell the expected rank: first asked = highest.
    Node* parent = child(scene(), 1);
    // Nobody claims, so each tap asks every listener and the journal shows the complete ranking.
    auto add = [&](Node* node, const std::string& name) { listen(node, name, false, false); };
    add(parent, "4 parent");
    // A child with negative z is drawn before its parent, and therefore ranks below it.
    add(child(parent, -1), "5 negative child");
    add(child(parent, 0), "3 child z0");
    add(child(parent, 2), "1 child z2 early");
    // Same z as the one before but added later, so it is drawn later and asked earlier.
    add(child(parent, 2), "0 child z2 late");
    Node* z1 = child(parent, 1);
    add(z1, "2 child z1");
    add(child(scene(), 0), "6 sibling below");
    add(scene(), "7 scene");
    tap({1, 1});
    std::vector<std::string> began;
    // Keeps the rank digit in front of the first space: "5 negative child began" becomes "5".
    for (const std::string& line : journal) began.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(began, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(dispatcher()->touchListenersInPriorityOrder().size(), 8u);

    // A raised child moves in front of its new equal-z siblings.
    journal.clear();
    // Raised to z 2, it counts as the newest of three equals, so it now outranks "0 child z2
    // late", which led before.
    z1->setLocalZOrder(2);
    tap({1, 1});
    EXPECT_EQ(journal.front(), "2 child z1 began");
}

// A node that notes its clean-up, which follows the order of its parent's child list as it stands.
class NotedNode : public Node {
public:
    // The node starts out autoreleased, so a parent or a RefPtr has to take hold of it for it to
    // last.
    static NotedNode* create(std::vector<std::string>& journal, std::string name) {
        auto* node = new NotedNode(journal, std::move(name));
        node->autorelease();
        return node;
    }
    void cleanup() override {
        // Noted before the base clean-up, so a node's own name comes ahead of any noted child's.
        journal_.push_back(name_);
        Node::cleanup();
    }

private:
    NotedNode(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    // A reference, so the journal must outlive the node.
    std::vector<std::string>& journal_;
    std::string name_;
};

TEST_F(Events, ATouchSortsTheChildrenOfTheSceneLikeAWalkOfTheTreeAndNoOthers) {
    // Under the scene (and deeper) and outside it, children added against their z order, nothing asking
    // for them sorted; a touch then sorts exactly the ones a walk of the scene's tree would meet.
    Node* inside = child(child(scene(), 1), 0);
    // Never put into a scene, so the RefPtr is what keeps it alive.
    RefPtr<Node> outside(Node::create());
    for (Node* parent : {inside, outside.get()}) {
        // Added as z2 then z1, so insertion order and z order differ, and the clean-up order tells
        // whether the list was sorted.
        parent->addChild(NotedNode::create(journal, "z2"), 2);
        parent->addChild(NotedNode::create(journal, "z1"), 1);
    }
    listen(child(scene(), 0), "listener", false, false);
    tap({1, 1});
    // The tap made the listener write a line too; only the clean-up names should remain.
    journal.clear();
    inside->removeAllChildren();
    EXPECT_EQ(journal, (std::vector<std::string>{"z1", "z2"}));
    journal.clear();
    outside->removeAllChildren();
    // Still in insertion order: the touch did not reach this tree, and removing the children does
    // not sort them either.
    EXPECT_EQ(journal, (std::vector<std::string>{"z2", "z1"}));
}

TEST_F(Events, OnlyTheClaimerGetsMovedAndEndedWithDeltasSinceTheLastEvent) {
    Node* back = child(scene(), 0);
    Node* front = child(scene(), 1);
    listen(front, "front", false, false);
    listen(back, "back", true, false);
    touch(Began, {100, 100});
    touch(Moved, {110, 100});
    touch(Moved, {135, 100});
    touch(Ended, {135, 100});
    // From 100 to 110 gives 10, and from 110 to 135 gives 25; measured from the start of the touch
    // the second would be 35. The front listener declined, so it has no further lines.
    EXPECT_EQ(journal, (std::vector<std::string>{"front began", "back began", "back moved 10", "back moved 25",
                                                 "back ended"}));
    journal.clear();
    touch(Moved, {200, 100});  // no touch in progress
    EXPECT_TRUE(journal.empty());
}

TEST_F(Events, NonSwallowingClaimersShareATouchAndTouchIdsAreSeparate) {
    listen(child(scene(), 1), "top", true, false);
    listen(child(scene(), 0), "bottom", true, true);
    // All three events are handled within one frame, in the order they were queued.
    director()->queueTouch(Began, 0, {1, 1});
    director()->queueTouch(Began, 1, {2, 2});
    director()->queueTouch(Ended, 1, {2, 2});
    stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"top began", "bottom began", "top began", "bottom began",
                                                 "top ended", "bottom ended"}));
    journal.clear();
    // Touch 0 was still held by both claimers, since the end of touch 1 left it alone.
    touch(Ended, {1, 1}, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"top ended", "bottom ended"}));
}

TEST_F(Events, PausedListenersNeitherClaimNorSwallowNorHearTheirTouchEnd) {
    Node* board = child(scene(), 2);
    Node* overlay = child(scene(), 8);
    listen(board, "board", true, false);
    listen(overlay, "overlay", true, true);
    // Were it still asked, the overlay would claim and swallow, and the board would hear nothing.
    dispatcher()->pauseEventListenersForTarget(overlay);
    tap({5, 5});
    EXPECT_EQ(journal, (std::vector<std::string>{"board began", "board ended"}));
    dispatcher()->resumeEventListenersForTarget(overlay);

    journal.clear();
    touch(Began, {5, 5});
    // The pause falls between began and ended. The overlay has the touch but misses its end, and
    // the board does not get it instead, because it never claimed that touch.
    overlay->pause();  // node pause drives the same switch
    EXPECT_TRUE(dispatcher()->isPausedForTarget(overlay));
    touch(Ended, {5, 5});
    EXPECT_EQ(journal, (std::vector<std::string>{"overlay began"}));

    // One boolean: a resume() undoes a pause of the listeners made before the node's pause.
    overlay->resume();
    dispatcher()->pauseEventListenersForTarget(board);
    board->pause();
    board->resume();
    EXPECT_FALSE(dispatcher()->isPausedForTarget(board));
}

TEST_F(Events, ListenersLiveWithTheirNode) {
    // Held here because no parent owns the node until it is added to the scene below.
    RefPtr<Node> detached(Node::create());
    listen(detached.get(), "detached", true, true);
    tap({1, 1});
    EXPECT_TRUE(journal.empty());  // not running: inactive

    scene()->addChild(detached.get());
    tap({1, 1});
    EXPECT_EQ(journal.size(), 2u);

    journal.clear();
    Node* doomed = child(scene(), 5);
    listen(doomed, "doomed", true, true);
    doomed->removeFromParent();  // with clean-up: the listener goes
    scene()->addChild(Node::create());
    tap({1, 1});
    // At z 5 the doomed node's listener would have swallowed the tap; its absence lets the lower
    // one claim it again.
    EXPECT_EQ(journal, (std::vector<std::string>{"detached began", "detached ended"}));
}

TEST_F(Events, HandlersMayChangeListenersAndNodesDuringDispatch) {
    Node* hud = child(scene(), 4);
    Node* board = child(scene(), 2);
    listen(board, "board", true, false);
    Node* overlay = nullptr;
    auto* pauseButton = EventListenerTouchOneByOne::create();
    // Captures by reference, since overlay is assigned only when the handler runs. It returns
    // false, so the dispatch goes on to the lower listeners, among them the board that has just
    // been removed.
    pauseButton->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("pause began");
        overlay = child(scene(), 10);             // added during the dispatch: first sees the next touch
        listen(overlay, "overlay", true, true);
        board->removeFromParent();                // a lower listener's node goes mid-dispatch
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(pauseButton, hud);
    tap({1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"pause began"}));
    journal.clear();
    // Without this the second tap would run the handler again and build another overlay.
    dispatcher()->removeEventListener(pauseButton);
    tap({1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"overlay began", "overlay ended"}));

    // A claimer that removes itself while handling moved.
    journal.clear();
    auto* selfRemoving = EventListenerTouchOneByOne::create();
    selfRemoving->setSwallowTouches(true);
    selfRemoving->onTouchBegan = [](Touch*, Event*) { return true; };
    selfRemoving->onTouchMoved = [&](Touch*, Event*) {
        journal.push_back("self moved");
        // The listener is taken off while its own handler is running, so it has to stay alive
        // until that handler returns.
        dispatcher()->removeEventListener(selfRemoving);
    };
    selfRemoving->onTouchEnded = [&](Touch*, Event*) { journal.push_back("self ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(selfRemoving, child(scene(), 20));
    touch(Began, {1, 1});
    touch(Moved, {2, 1});
    touch(Ended, {2, 1});
    // The end of the touch goes to nobody: the claimer is gone, and the overlay below was never
    // offered this touch because it had been swallowed.
    EXPECT_EQ(journal, (std::vector<std::string>{"self moved"}));
}

TEST_F(Events, ReplacedScenesNeverHearAgainAndInputIsOffDuringTheFade) {
    listen(scene(), "old", true, true);
    Scene* next = Scene::create();
    listen(next, "new", true, true);
    director()->replaceScene(TransitionFade::create(0.3f, next));
    stepFrames(1);
    EXPECT_TRUE(director()->isInTransition());
    tap({1, 1});
    // Neither the outgoing nor the incoming scene hears a touch while the fade runs.
    EXPECT_TRUE(journal.empty());
    // The tap has already stepped the director, so 17 more frames are enough for the fade to
    // finish.
    stepFrames(17);  // the fade lasts 18 frames
    EXPECT_FALSE(director()->isInTransition());
    tap({1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"new began", "new ended"}));
}

TEST_F(Events, CustomEventsAreSynchronousAndReachTheSceneWhileItsChildrenArePaused) {
    // The game pauses the scene's children two levels deep; the scene itself keeps listening.
    int resumes = 0;
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("btn_resume_touched", [&](EventCustom*) { ++resumes; }), scene());
    Node* board = child(scene(), 2);
    Node* egg = child(board);
    Node* piece = child(egg);
    Node* hud = child(scene(), 4);
    button(hud, "pause", {300, 600, 60, 60});
    int boardCalls = 0;
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("btn_resume_touched", [&](EventCustom*) { ++boardCalls; }), board);
    bool boardFired = false;
    board->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([&] { boardFired = true; })));
    // 1200 points in 20 seconds is one point a frame, so the position shows directly how many
    // frames the piece has moved.
    piece->runAction(MoveBy::create(20.f, {1200, 0}));  // 60 points a second
    // Half of the board's one-second delay is used up before the pause.
    stepFrames(30);
    // Reaches board and hud, then egg and the pause button. The piece sits one level deeper and is
    // left running.
    for (Node* level1 : scene()->getChildren()) {
        level1->pause();
        for (Node* level2 : level1->getChildren()) level2->pause();
    }
    stepFrames(600);
    EXPECT_FALSE(boardFired);
    // 30 frames before the pause plus 600 during it, at one point each.
    EXPECT_NEAR(piece->getPositionX(), 630.f, 1e-2f);  // the grandchild keeps moving
    tap({310, 610});
    EXPECT_TRUE(journal.empty());  // the HUD menu does not react

    dispatcher()->dispatchCustomEvent("btn_resume_touched");
    EXPECT_EQ(resumes, 1);  // before dispatch returned
    // The board listens to the same name, but its node is paused, so custom events skip it as
    // touches do.
    EXPECT_EQ(boardCalls, 0);
    dispatcher()->dispatchCustomEvent("");  // nobody listens to the empty name
    EXPECT_EQ(resumes, 1);

    for (Node* level1 : scene()->getChildren()) {
        level1->resume();
        for (Node* level2 : level1->getChildren()) level2->resume();
    }
    // The delay picks up where it stopped: 30 + 29 = 59 frames are not yet a second, and the next
    // one completes it.
    stepFrames(29);
    EXPECT_FALSE(boardFired);
    stepFrames(1);
    EXPECT_TRUE(boardFired);
}

}  // namespace
