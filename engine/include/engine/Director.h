#pragma once
// The director owns the running scene, the frame loop, the scheduler, the action manager and the event
// dispatcher.
//
// Frame loop, in this order:
//   1. queued input (touches and keys in arrival order), each dispatched synchronously;
//   2. main-thread work posted from other threads (finished texture loads, host callbacks);
//   3. scheduler tick with this frame's dt: (a) all actions step, (b) update(dt) of scheduled nodes in the
//      order they were scheduled, (c) timers;
//   4. pending scene replacement / transition step;
//   5. draw (when a renderer is set);
//   6. the auto-release pool drains.
// The first frame after start and after startAnimation has dt = 0. In fixed-step mode (headless, and the
// default) every other frame has dt = 1/60 exactly.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Node;
class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
enum class TouchPhase;
class Renderer;
enum class KeyCode;

// A replacing fade through a colour (black by default). Input is off for its whole length.
class TransitionFade;

enum class ResolutionPolicy { FixedWidth };

// The calendar clock the game reads (seconds since the epoch). Tests set it.
class Clock {
public:
    static std::time_t now();
    static void setFake(std::function<std::time_t()> source);  // null restores the real clock
};

class Director {
public:
    static Director* getInstance();
    // Destroys the director's state (scenes, listeners, actions) — tests call it between cases.
    static void reset();

    // --- Screen ---------------------------------------------------------------------------------------
    void setFrameSize(float widthPixels, float heightPixels);
    Size getFrameSize() const { return frameSize_; }
    // Fixed width: visible width = design width, visible height = design width × frame h ÷ frame w (unrounded).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    Size getWinSize() const { return visibleSize_; }
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    // Frame pixels → design points (origin bottom-left) and back.
    Vec2 convertFrameToDesign(Vec2 framePixelTopLeft) const;

    // --- Scenes ---------------------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Deferred to the end of the current frame's tick; two calls in one frame: the last wins. `scene` may be
    // a TransitionFade.
    void replaceScene(Scene* scene);
    // The current scene (the incoming one during a transition).
    Scene* getRunningScene() const;
    bool isInTransition() const;

    // --- Frames ---------------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Background: no drawing, no updates, no action steps. Foreground: resume with dt = 0 next frame.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Fixed step (dt = animation interval each frame) or measured dt clamped to 0.25 s.
    void setFixedStep(bool fixed) { fixedStep_ = fixed; }
    // Runs one frame. `measuredDt` is used only when fixed step is off.
    void mainLoop(double measuredDt = 0.0);
    // Frames run so far.
    uint64_t getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws what step 5 draws, into `renderer`: a frame that is drawn only when it is read (offscreen) is
    // drawn this way, after the frame ran.
    void drawFrame(Renderer& renderer);

    // Input from a backend or a test; delivered at the start of the next frame.
    void queueTouch(TouchPhase phase, int id, Vec2 designLocation);
    void queueKey(KeyCode key, bool pressed);
    // See the input fed from outside the frame loop (a backend, a script) as it is queued: what a recorder
    // needs to play the run again. Input the game queues itself during a frame (a touch the keys make) is left
    // out, since a replay queues it again on its own.
    std::function<void(TouchPhase phase, int id, Vec2 designLocation)> onTouchQueued;
    std::function<void(KeyCode key, bool pressed)> onKeyQueued;

    // Work to run on the main thread at step 2 of a coming frame (thread-safe).
    void runOnMainThread(std::function<void()> work);

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // Application callbacks installed by the host program.
    std::function<void()> onEnterBackground;
    std::function<void()> onEnterForeground;
    // The game asks to quit (the back key on its first screen): `end` runs it; without one it logs a line.
    std::function<void()> onEnd;
    void end();

    ~Director();

private:
    Director();
    friend class EventDispatcher;
    // Scenes being shown, first drawn first (the outgoing scene before the incoming one in a transition).
    std::vector<Node*> rootsInDrawOrder() const;
    void resetState();
    void deliverQueuedTouches();
    void runMainThreadWork();
    void performSceneChange(float dt);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Size frameSize_;
    Size designSize_;
    Size visibleSize_;
    float contentScaleFactor_ = 1.f;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool fixedStep_ = true;
    bool nextDeltaZero_ = true;
    bool inFrame_ = false;
    uint64_t totalFrames_ = 0;
    float deltaTime_ = 0.f;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
