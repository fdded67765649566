/*
 * Drives the game one frame at a time and owns the services that nodes share: scheduler, action
 * manager and event dispatcher. Input and work are queued under a lock and handled at the start of
 * the next active frame; then come actions, timers, a requested scene change, drawing and the
 * draining of the autorelease pool. Scene requests are just noted and carried out late in the
 * frame, either at once or as a fade during which both scenes are kept. The screen methods map
 * frame pixels to design coordinates.
 */
#include "engine/Director.h"

#include <algorithm>
#include <mutex>

#include "actions/ActionManager.h"
#include "core/Scheduler.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Transition.h"

namespace engine {
namespace {

// When steps follow measured time, a stall of 2 seconds moves the game on by 0.25, so nothing
// jumps far ahead.
constexpr double kLongestMeasuredFrame = 0.25;
// Summed frame steps can end a hair short of the duration; without this slack the fade would last
// one frame longer.
constexpr double kCompletionTolerance = 1e-6;

std::function<std::time_t()>& fakeClock() {
    static std::function<std::time_t()> source;
    return source;
}

}  // namespace

// An empty function means that the system time is used, so setFake(nullptr) switches back to it.
std::time_t Clock::now() { return fakeClock() ? fakeClock()() : std::time(nullptr); }
void Clock::setFake(std::function<std::time_t()> source) { fakeClock() = std::move(source); }

// The mutex covers the touch and work queues and nothing else here. The scene pointers are held as
// owning references, so a scene stays alive while it runs, fades out or waits.
struct Director::Impl {
    RefPtr<Scene> running;
    RefPtr<Scene> outgoing;  // the scene fading out during a transition
    RefPtr<TransitionFade> transition;
    double transitionElapsed = 0.0;
    uint64_t transitionStartFrame = 0;
    RefPtr<Scene> pending;

    // A touch, or a key when `isKey` (touches and keys are delivered in the order they came).
    struct QueuedTouch {
        TouchPhase phase;
        int id;
        Vec2 location;
        bool isKey = false;
        KeyCode key = KeyCode::Unknown;
        bool pressed = false;
    };
    std::mutex queueMutex;
    std::vector<QueuedTouch> touches;
    std::vector<std::function<void()>> work;
};

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive everything else may still reach it while the program exits.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : impl_(std::make_unique<Impl>()),
      scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

void Director::reset() { getInstance()->resetState(); }

void Director::resetState() {
    // The scenes are taken out of the director first, so their exit callbacks already find no
    // running scene and no transition. The local references keep them alive until both are cleaned
    // up.
    RefPtr<Scene> running = std::move(impl_->running);
    RefPtr<Scene> outgoing = std::move(impl_->outgoing);
    impl_->running = nullptr;
    impl_->outgoing = nullptr;
    impl_->transition = nullptr;
    impl_->pending = nullptr;
    for (Scene* scene : {outgoing.get(), running.get()}) {
        if (!scene) continue;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
    running = nullptr;
    outgoing = nullptr;
    {
        std::lock_guard lock(impl_->queueMutex);
        impl_->touches.clear();
        impl_->work.clear();
    }
    // Releasing an object may autorelease others, so it takes several rounds. The limit stops
    // objects that keep adding new ones from hanging the reset.
    for (int round = 0; round < 100 && AutoreleasePool::current().size() > 0; ++round) {
        AutoreleasePool::current().drain();
    }
    // Replacing (not clearing) the managers: whatever their destruction releases talks to the new ones.
    scheduler_ = std::make_unique<Scheduler>();
    actionManager_ = std::make_unique<ActionManager>();
    eventDispatcher_ = std::make_unique<EventDispatcher>();
    AutoreleasePool::current().drain();

    frameSize_ = {};
    designSize_ = {};
    visibleSize_ = {};
    contentScaleFactor_ = 1.f;
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    fixedStep_ = true;
    // The first frame after a reset has a time step of zero.
    nextDeltaZero_ = true;
    totalFrames_ = 0;
    deltaTime_ = 0.f;
    renderer_ = nullptr;
    onEnterBackground = nullptr;
    onEnterForeground = nullptr;
    onTouchQueued = nullptr;
    onKeyQueued = nullptr;
    inFrame_ = false;
    onEnd = nullptr;
    Clock::setFake(nullptr);
}

// --- Screen -------------------------------------------------------------------------------------------

void Director::setFrameSize(float widthPixels, float heightPixels) {
    frameSize_ = {widthPixels, heightPixels};
    // The visible height depends on the shape of the frame, so it is worked out again whichever of
    // the two sizes changes.
    setDesignResolutionSize(designSize_.width, designSize_.height, ResolutionPolicy::FixedWidth);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    designSize_ = {width, height};
    // The design width always fits and the height follows the frame's shape: a design width of 640
    // on a 1280 by 1920 frame makes 960 units visible. Without a frame size the design height is
    // used as it is.
    float visibleHeight = frameSize_.width > 0.f ? width * frameSize_.height / frameSize_.width : height;
    visibleSize_ = {width, visibleHeight};
}

Vec2 Director::convertFrameToDesign(Vec2 framePixelTopLeft) const {
    float scale = visibleSize_.width > 0.f ? frameSize_.width / visibleSize_.width : 1.f;
    if (scale <= 0.f) scale = 1.f;
    // Frame pixels count down from the top and design units up from the bottom, so y is flipped.
    // In the 1280 by 1920 example the scale is 2, and pixel (200, 300) becomes (100, 810).
    return {framePixelTopLeft.x / scale, visibleSize_.height - framePixelTopLeft.y / scale};
}

// --- Scenes -------------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("engine", "runWithScene: null scene ignored");
        return;
    }
    // Just the first scene is entered at once. A fade has to go through performSceneChange, which
    // unwraps the scene inside it.
    if (impl_->running || dynamic_cast<TransitionFade*>(scene)) {
        replaceScene(scene);
        return;
    }
    impl_->running = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("engine", "replaceScene: null scene ignored");
        return;
    }
    // Waiting until late in the frame keeps the current scene alive while its own code may be
    // asking for the change. A second request before then replaces the first.
    impl_->pending = scene;
}

Scene* Director::getRunningScene() const { return impl_->running.get(); }

bool Director::isInTransition() const { return impl_->transition != nullptr; }

std::vector<Node*> Director::rootsInDrawOrder() const {
    std::vector<Node*> roots;
    // The outgoing scene comes first, so the incoming one lies on top.
    if (impl_->outgoing) roots.push_back(impl_->outgoing.get());
    if (impl_->running) roots.push_back(impl_->running.get());
    return roots;
}

// --- Frames -------------------------------------------------------------------------------------------

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    // The first frame after a pause gets a step of zero. Calling this while already animating
    // changes nothing.
    if (!animating_) nextDeltaZero_ = true;
    animating_ = true;
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 designLocation) {
    // The hook hears of touches that arrive between frames, not of those queued while a frame is
    // being processed. It runs before the lock is taken.
    if (!inFrame_ && onTouchQueued) onTouchQueued(phase, id, designLocation);
    std::lock_guard lock(impl_->queueMutex);
    impl_->touches.push_back({phase, id, designLocation});
}

void Director::queueKey(KeyCode key, bool pressed) {
    if (!inFrame_ && onKeyQueued) onKeyQueued(key, pressed);
    std::lock_guard lock(impl_->queueMutex);
    // Keys share the touch queue so that their order relative to touches is kept. The phase, id
    // and location are fillers that delivery ignores for a key.
    impl_->touches.push_back({EventDispatcher::TouchPhase::Began, 0, {}, true, key, pressed});
}

void Director::end() {
    if (onEnd) {
        onEnd();
    } else {
        log("engine", "end: no host to quit");
    }
}

void Director::runOnMainThread(std::function<void()> work) {
    if (!work) return;
    // The lock lets other threads hand over work, which then runs inside mainLoop.
    std::lock_guard lock(impl_->queueMutex);
    impl_->work.push_back(std::move(work));
}

void Director::mainLoop(double measuredDt) {
    if (!animating_) {
        // In the background nothing runs; queued input and work wait for the foreground.
        AutoreleasePool::current().drain();
        return;
    }
    ++totalFrames_;
    scheduler_->setFrameStamp(totalFrames_);
    actionManager_->setFrameStamp(totalFrames_);
    double dt = 0.0;
    // A fixed step ignores the measured time, so a run advances equally in each frame however long
    // drawing takes.
    if (!nextDeltaZero_) dt = fixedStep_ ? animationInterval_ : std::clamp(measuredDt, 0.0, kLongestMeasuredFrame);
    nextDeltaZero_ = false;
    deltaTime_ = static_cast<float>(dt);

    inFrame_ = true;
    // Input comes first, so what it starts can move in this same frame. The scene change comes
    // after everything that may request one and before drawing, so the new scene is drawn in the
    // frame that asked for it.
    deliverQueuedTouches();
    runMainThreadWork();
    actionManager_->update(deltaTime_);
    scheduler_->tick(deltaTime_);
    performSceneChange(deltaTime_);
    if (renderer_) drawFrame(*renderer_);
    inFrame_ = false;
    // Autoreleased objects stay alive through the whole frame and are let go here.
    AutoreleasePool::current().drain();
}

void Director::deliverQueuedTouches() {
    std::vector<Impl::QueuedTouch> touches;
    {
        std::lock_guard lock(impl_->queueMutex);
        // Swapping keeps the lock short and lets handlers queue more input without deadlocking;
        // that input is delivered in the next frame.
        touches.swap(impl_->touches);
    }
    for (const Impl::QueuedTouch& touch : touches) {
        if (touch.isKey) {
            eventDispatcher_->dispatchKey(touch.key, touch.pressed);
        } else {
            eventDispatcher_->dispatchTouch(touch.phase, touch.id, touch.location);
        }
    }
}

void Director::runMainThreadWork() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(impl_->queueMutex);
        // Work added by a running item lands in the emptied queue and waits a frame, so an item
        // that queues itself again cannot trap the loop.
        work.swap(impl_->work);
    }
    for (auto& item : work) item();
}

void Director::performSceneChange(float dt) {
    Impl& d = *impl_;
    auto finishTransition = [&] {
        // The director forgets the transition before the callbacks run, so they see it as over.
        // The old scene exits and is cleaned up before touches return and the new scene is told
        // that the transition is done.
        RefPtr<Scene> out = std::move(d.outgoing);
        d.outgoing = nullptr;
        d.transition = nullptr;
        if (out) {
            if (out->isRunning()) out->onExit();
            out->cleanup();
            out = nullptr;
        }
        eventDispatcher_->setTouchEnabled(true);
        if (d.running) d.running->onEnterTransitionDidFinish();
    };

    if (d.transition) {
        if (d.transitionStartFrame < totalFrames_) d.transitionElapsed += dt;
        if (d.transitionElapsed >= d.transition->getDuration() - kCompletionTolerance) finishTransition();
    }
    if (!d.pending) return;
    // Taken out before any callback runs, so a replaceScene made by one of them is kept for the
    // next frame instead of being lost.
    RefPtr<Scene> next = std::move(d.pending);
    d.pending = nullptr;
    // A new request during a fade ends that fade at once, with all its callbacks, before the next
    // change starts.
    if (d.transition) finishTransition();

    RefPtr<Scene> incoming = next;
    auto* fade = dynamic_cast<TransitionFade*>(next.get());
    if (fade) incoming = fade->getInScene();
    if (!incoming || incoming == d.running) {
        log("engine", "replaceScene: the scene is already running; ignored");
        return;
    }
    // Keeps the old scene alive through its exit callbacks once the director points to the new
    // one.
    RefPtr<Scene> old = d.running;
    d.running = incoming;
    if (fade) {
        // The old scene keeps running until the fade ends, so it gets its onExit from
        // finishTransition. Touches are off in the meantime.
        d.outgoing = old;
        d.transition = fade;
        d.transitionElapsed = 0.0;
        d.transitionStartFrame = totalFrames_;
        eventDispatcher_->setTouchEnabled(false);
        if (old) old->onExitTransitionDidStart();
        incoming->onEnter();
        return;
    }
    // Without a fade the old scene is fully exited and cleaned up before the new one enters, so
    // the two never run together.
    if (old) {
        old->onExitTransitionDidStart();
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

void Director::drawFrame(Renderer& renderer) {
    Impl& d = *impl_;
    if (!d.transition) {
        if (d.running) d.running->visit(renderer, AffineTransform::identity());
        return;
    }
    // Fade through the colour: the old scene darkens during the first half, the new one brightens after.
    double duration = d.transition->getDuration();
    // A fade without duration counts as complete, which also avoids dividing by zero.
    double progress = duration > 0.0 ? std::clamp(d.transitionElapsed / duration, 0.0, 1.0) : 1.0;
    // With no outgoing scene, as when the first scene arrives through a fade, the new one is shown
    // from the start.
    Scene* shown = (progress < 0.5 && d.outgoing) ? d.outgoing.get() : d.running.get();
    if (shown) shown->visit(renderer, AffineTransform::identity());
    // The colour's cover rises to full at the middle and falls again: progress 0.25 and 0.75 both
    // give 0.5, an alpha of 128. The scenes swap at full cover, so the switch is not seen.
    double cover = progress < 0.5 ? progress * 2.0 : (1.0 - progress) * 2.0;
    DrawState state;
    state.color = Color4B(d.transition->color_, static_cast<uint8_t>(std::lround(cover * 255.0)));
    Size size = visibleSize_;
    Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    renderer.drawSolidQuad(corners, state);
}

}  // namespace engine
