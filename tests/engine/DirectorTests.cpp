// Scene flow, the frame-loop order, main-thread work, the clock seam and picture loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Transition.h"
#include "resources/ImageDecoder.h"
#include "support/HeadlessTestBase.h"
#include "support/RecordingRenderer.h"

using namespace engine;

namespace {

// Steps a headless director one frame at a time and checks in which frame, and in what order,
// queued work takes effect. Scene changes, posted work, touches and async picture deliveries are
// only queued by the call that asks for them, so the tests assert once before stepFrames and again
// after it. JournalScene objects write their lifecycle steps into the fixture's journal, which is
// compared as a whole list, so order, duplicates and extra lines all count. Frame counts in the
// tests assume 60 frames a second.
class DirectorFlow : public test::HeadlessTestBase {
protected:
    // By now the test body has returned, so a decoder that captured its locals by reference would
    // touch dead variables. Both hooks come off before the base tear-down runs.
    void TearDown() override {
        setImageDecoder(nullptr);
        setPathResolver(nullptr);
        HeadlessTestBase::TearDown();
    }
    // Scenes hold a raw pointer to this and write to it from their destructor, so it must outlive
    // each of them.
    std::vector<std::string> journal;
};

class JournalScene : public Scene {
public:
    // The journal pointer is set before init() because the destructor writes through it without a
    // null check.
    static JournalScene* create(std::vector<std::string>* journal, std::string name) {
        auto* scene = new JournalScene();
        scene->journal_ = journal;
        scene->name_ = std::move(name);
        return createdOrNull(scene, scene->init());
    }
    const char* getClassName() const override { return "JournalScene"; }
    // The line is written before the base call, so it precedes anything the base class sets off.
    void onEnter() override {
        journal_->push_back(name_ + " enter");
        Scene::onEnter();
    }
    void onExit() override {
        journal_->push_back(name_ + " exit");
        Scene::onExit();
    }
    // Reached without a transition too: a plain replacement journals "shown" straight after
    // "enter".
    void onEnterTransitionDidFinish() override {
        journal_->push_back(name_ + " shown");
        Scene::onEnterTransitionDidFinish();
    }
    // Runs only once the scene has called scheduleUpdate(), so the count equals the frames in
    // which the scene was updated.
    void update(float) override { ++updates; }
    ~JournalScene() override { journal_->push_back(name_ + " destroyed"); }
    int updates = 0;

private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

TEST_F(DirectorFlow, ReplacementWaitsForTheEndOfTheTickAndTheLastCallWins) {
    JournalScene* first = JournalScene::create(&journal, "first");
    JournalScene* second = JournalScene::create(&journal, "second");
    director()->replaceScene(first);
    director()->replaceScene(second);
    EXPECT_TRUE(journal.empty());
    EXPECT_NE(director()->getRunningScene(), second);
    stepFrames(1);
    // "first" was displaced before it ever ran, so it has neither an enter nor an exit line, only
    // its destruction, and that comes after the switch.
    EXPECT_EQ(journal, (std::vector<std::string>{"second enter", "second shown", "first destroyed"}));
    EXPECT_EQ(director()->getRunningScene(), second);
}

TEST_F(DirectorFlow, AFadeEntersTheNewSceneAtItsStartAndReleasesTheOldOneAtItsEnd) {
    JournalScene* title = JournalScene::create(&journal, "title");
    director()->replaceScene(title);
    stepFrames(1);
    // Drops the title's own enter and shown lines, leaving just what the fade causes.
    journal.clear();

    JournalScene* game = JournalScene::create(&journal, "game");
    game->scheduleUpdate();
    int clockTicks = 0;
    // A delay of one frame followed by a callback, repeated: clockTicks rises by one for each
    // frame in which the game's actions run.
    game->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.f / 60.f),
                                                          CallFunc::create([&] { ++clockTicks; }))));
    director()->replaceScene(TransitionFade::create(0.5f, game));
    stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"game enter"}));
    // During the fade the director already reports the incoming scene, not the transition that
    // wraps it.
    EXPECT_EQ(director()->getRunningScene(), game);
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_FALSE(director()->getEventDispatcher()->isTouchEnabled());

    stepFrames(29);
    // The game entered at the end of frame 1 and got its first update in frame 2, so 30 stepped
    // frames give 29 updates.
    EXPECT_EQ(game->updates, 29);  // it runs during the fade
    EXPECT_EQ(clockTicks, 29);
    EXPECT_TRUE(director()->isInTransition());
    stepFrames(1);  // 30 frames = 0.5 s
    // The title's exit and destruction wait for the last fade frame, and the new scene counts as
    // shown only after them.
    EXPECT_EQ(journal, (std::vector<std::string>{"game enter", "title exit", "title destroyed", "game shown"}));
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_TRUE(director()->getEventDispatcher()->isTouchEnabled());
}

TEST_F(DirectorFlow, TheFadeDrawsTheOldSceneThenTheNewOneUnderAColourCover) {
    addFrame("old.png", 10, 10);
    addFrame("new.png", 10, 10);
    scene()->addChild(Sprite::createWithSpriteFrameName("old.png"));
    Scene* next = Scene::create();
    next->addChild(Sprite::createWithSpriteFrameName("new.png"));
    test::RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    director()->replaceScene(TransitionFade::create(0.3f, next));
    std::vector<std::string> pictures;
    std::vector<int> cover;
    for (int i = 0; i < 19; ++i) {
        // Emptied before each frame, so the loop below reads that frame's draw calls alone, while
        // pictures and cover grow over the whole run.
        renderer.calls.clear();
        stepFrames(1);
        for (const auto& call : renderer.calls) {
            if (call.kind == "quad") pictures.push_back(call.texturePath);
            // A frame without a fade adds no entry here, which makes the size of cover the number
            // of faded frames.
            if (call.kind == "solid") cover.push_back(call.state.color.a);
        }
    }
    EXPECT_EQ(pictures.front(), "old.png");
    EXPECT_EQ(pictures.back(), "new.png");
    // Started in frame 1, the 0.3 s fade covers frames 1..18; frame 19 shows the new scene plainly.
    ASSERT_EQ(cover.size(), 18u);
    EXPECT_EQ(cover.front(), 0);
    EXPECT_EQ(cover[9], 255);  // half way: fully covered
    // Entry i lies i/18 of the way through. Entries 4 and 8 are on the rising half; 10 and 17 are
    // on the falling one.
    EXPECT_LT(cover[4], cover[8]);
    EXPECT_GT(cover[10], cover.back());
}

TEST_F(DirectorFlow, FrameStepsRunInTheirFixedOrder) {
    std::vector<std::string> order;
    Node* node = Node::create();
    scene()->addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        order.push_back("touch");
        return false;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // Action, posted work and touch are queued in the reverse of the expected order, so the result
    // cannot come from the order of the calls.
    node->runAction(CallFunc::create([&] { order.push_back("action"); }));
    director()->runOnMainThread([&] { order.push_back("posted work"); });
    director()->queueTouch(engine::TouchPhase::Began, 0, {1, 1});
    EXPECT_TRUE(order.empty());  // nothing runs inside the calls that queue it
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"touch", "posted work", "action"}));
}

TEST_F(DirectorFlow, WorkPostedFromAnotherThreadRunsOnTheMainThreadInALaterFrame) {
    std::thread::id mainThread = std::this_thread::get_id();
    // A default id matches no running thread, so the comparison below fails if the work never ran.
    std::thread::id ranOn;
    std::thread worker([&] { director()->runOnMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first guarantees that the post is complete before the frame starts.
    worker.join();
    stepFrames(1);
    EXPECT_EQ(ranOn, mainThread);
    bool nested = false;
    director()->runOnMainThread([&] { director()->runOnMainThread([&] { nested = true; }); });
    stepFrames(1);
    EXPECT_FALSE(nested);  // posted during step 2: the next frame
    stepFrames(1);
    EXPECT_TRUE(nested);
}

TEST_F(DirectorFlow, TheClockSeamReplacesTheWallClock) {
    Clock::setFake([] { return std::time_t{1700000000}; });
    EXPECT_EQ(Clock::now(), 1700000000);
    // Null puts the wall clock back; the strict comparison then holds on a machine whose time is
    // past the fake second.
    Clock::setFake(nullptr);
    EXPECT_GT(Clock::now(), 1700000000);
}

TEST_F(DirectorFlow, PicturesComeThroughTheDecoderAndAsyncCompletionsArriveInALaterFrame) {
    std::vector<std::string> asked;
    setPathResolver([](const std::string& name) { return "assets/" + name; });
    setImageDecoder([&](const std::string& path, int& w, int& h) -> std::shared_ptr<TexturePixels> {
        asked.push_back(path);
        // Null with no size set means the picture could not be loaded, and Sprite::create passes
        // that on as null.
        if (path != "assets/finger.png") return nullptr;
        w = 64;
        h = 32;
        return nullptr;  // size only
    });
    // Held for the whole test, because its texture is compared with the async delivery after a
    // frame has gone by.
    RefPtr<Sprite> finger(Sprite::create("finger.png"));
    ASSERT_NE(finger, nullptr);
    // 64 by 32 pixels become 32 by 16 points: content size is half the pixel size here.
    EXPECT_EQ(finger->getContentSize(), Size(32, 16));
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_NE(Sprite::create("finger.png"), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"assets/finger.png", "assets/missing.png"}));  // cached

    std::vector<Texture2D*> delivered;
    // True while addImageAsync is on the stack. A callback made directly from that call, tempting
    // for a cached picture, would fail the check inside it.
    bool inside = true;
    TextureCache::getInstance()->addImageAsync("finger.png", [&](Texture2D* t) {
        EXPECT_FALSE(inside);
        delivered.push_back(t);
    });
    TextureCache::getInstance()->addImageAsync("missing.png", [&](Texture2D* t) { delivered.push_back(t); });
    inside = false;
    TextureCache::getInstance()->waitForQueue();
    EXPECT_TRUE(delivered.empty());  // finished loads wait for the main thread's next frame
    stepFrames(1);
    ASSERT_EQ(delivered.size(), 2u);
    // Counts rather than positions are compared, so the two deliveries may come in either order. A
    // failed load still calls back, with null.
    EXPECT_EQ(std::count(delivered.begin(), delivered.end(), finger->getTexture()), 1);
    EXPECT_EQ(std::count(delivered.begin(), delivered.end(), nullptr), 1);
}

// A run that ends while a picture is still decoding: the reset waits for the loader, and what it would have
// delivered is dropped with the rest of the old run's work.
TEST_F(DirectorFlow, ResetWaitsForPicturesStillDecoding) {
    // Atomic because the decoder may set it on a loader thread while the test thread reads it.
    std::atomic<bool> decoded{false};
    setPathResolver([](const std::string& name) { return "assets/" + name; });
    setImageDecoder([&](const std::string&, int& w, int& h) {
        // Long enough for the load to be still under way when reset() is called; the flag is set
        // after the sleep, so true means the wait really happened.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        w = h = 1;
        decoded = true;
        return std::shared_ptr<TexturePixels>();
    });
    bool delivered = false;
    TextureCache::getInstance()->addImageAsync("slow.png", [&](Texture2D*) { delivered = true; });
    Director::reset();
    EXPECT_TRUE(decoded);
    // A finished load is normally delivered in the next frame, so two frames would expose one that
    // survived the reset.
    stepFrames(2);
    EXPECT_FALSE(delivered);
}

}  // namespace
