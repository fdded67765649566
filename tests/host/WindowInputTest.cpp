// A real SDL window (on SDL's dummy video driver) turned into touches, keys and application events.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Events.h"
#include "engine/Window.h"
#include "support/HeadlessTestBase.h"

namespace hosttest {
namespace {

// One listener call as a test sees it: which callback ran and where, in design points. The tests
// compare the list in order, so a missing, doubled or misplaced callback shows up as a wrong size
// or phase.
struct SeenTouch {
    char phase;  // b, m, e, c
    engine::Vec2 at;
};

// The helpers below only push raw SDL events into SDL's queue. Nothing reaches the game until
// window->pumpEvents() reads that queue and a frame is stepped, so a test can line up a whole
// gesture and then deliver it in one go.
class WindowInputTest : public test::HeadlessTestBase {
protected:
    std::unique_ptr<engine::Window> window;
    std::vector<SeenTouch> seen;

    void SetUp() override {
        // SDL picks its video driver when its video part starts, so the variable must be set
        // before a window is opened. The last argument replaces a value that the caller's
        // environment may already hold.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        HeadlessTestBase::SetUp();
        window = engine::Window::open("input test", 300, 600, false);
        ASSERT_NE(window, nullptr);
        // As the desktop program does: the director's frame is the window's. 300 px show 375 points.
        const engine::Size frame = window->getFrameSize();
        director()->setFrameSize(frame.width, frame.height);
        // FixedWidth keeps the 375 points across and lets the height follow the frame: 600 px *
        // 375 / 300 = 750 visible points, not the 667 given here.
        director()->setDesignResolutionSize(375, 667, engine::ResolutionPolicy::FixedWidth);

        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({'b', t->getLocation()});
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { seen.push_back({'m', t->getLocation()}); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { seen.push_back({'e', t->getLocation()}); };
        listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({'c', t->getLocation()});
        };
        // The listener is tied to the scene, which the base fixture must have set up by now. Its
        // callbacks hold `this`, so they write into the running test's own `seen`.
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());
        // Left in the queue, these would be read by the first pumpEvents() of a test and mix with
        // the events it pushes itself.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
    }
    void TearDown() override {
        // The window goes first, while what the base fixture set up is still there.
        window.reset();
        HeadlessTestBase::TearDown();
    }

    void mouseButton(Uint32 type, Uint8 button, int x, int y) {
        // Zeroed first, so that fields a helper does not set have a known value. SDL_PushEvent
        // copies the event, so a local is enough here and in the other helpers.
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window->windowId();
        e.button.button = button;
        // SDL reports a button's state next to the event type, and the two have to agree as they
        // do in a real event.
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void mouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window->windowId();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->windowId();
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode sym, bool repeat = false, bool down = true, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window->windowId();
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        // SDL marks the key-downs it makes while a key is held with a non-zero repeat. That mark
        // is the one thing that tells them from a fresh press.
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    // Window events, then the frame that delivers what they queued.
    void pumpAndStep() {
        // pumpEvents() returns false once a quit was asked for, so this helper suits only tests
        // that have not pushed SDL_QUIT.
        EXPECT_TRUE(window->pumpEvents());
        stepFrames(1);
    }
};

// Seven events go in and three touches come out: only what happens between the left button's press
// and its release counts. The right button's release in the middle must not end the touch.
TEST_F(WindowInputTest, LeftMouseIsTouchZeroInDesignPoints) {
    mouseMove(10, 10);                            // no button: nothing
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 20, 20);  // other buttons: nothing
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 300);
    mouseMove(180, 300);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 180, 300);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 180, 240);
    mouseMove(200, 200);                          // released: nothing
    pumpAndStep();

    // 300 px across show 375 points (1.25 points a pixel); the visible height is 750 points, y from the bottom.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, 'b');
    // 150 px * 1.25 = 187.5 points. For y, SDL counts from the top and the game from the bottom:
    // (600 - 300) * 1.25 = 375.
    EXPECT_FLOAT_EQ(seen[0].at.x, 187.5f);
    EXPECT_FLOAT_EQ(seen[0].at.y, 375.f);
    EXPECT_EQ(seen[1].phase, 'm');
    EXPECT_FLOAT_EQ(seen[1].at.x, 225.f);
    EXPECT_FLOAT_EQ(seen[1].at.y, 375.f);
    EXPECT_EQ(seen[2].phase, 'e');
    EXPECT_FLOAT_EQ(seen[2].at.x, 225.f);
    // The release carries a position of its own, away from the last move: (600 - 240) * 1.25 =
    // 450.
    EXPECT_FLOAT_EQ(seen[2].at.y, 450.f);
}

TEST_F(WindowInputTest, FocusRunsTheApplicationCallbacksOncePerChange) {
    int backgrounds = 0, foregrounds = 0;
    director()->onEnterBackground = [&] { ++backgrounds; };
    director()->onEnterForeground = [&] { ++foregrounds; };
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // already in the foreground
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // A second loss without a gain in between is not a change, so the count below stays at one.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pumpAndStep();
    EXPECT_EQ(backgrounds, 1);
    // Also covers the first FOCUS_GAINED above: had it counted as a change, this would be 1.
    EXPECT_EQ(foregrounds, 0);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pumpAndStep();
    EXPECT_EQ(foregrounds, 1);
}

// All three events are read in one pump, so their order in the queue decides the result: the press
// begins the touch, the focus loss cancels it, and the release finds no touch left to end.
TEST_F(WindowInputTest, LosingFocusMidTouchCancelsIt) {
    director()->onEnterBackground = nullptr;  // no callback installed: still fine
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100);  // arrives after: no second end
    pumpAndStep();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, 'b');
    EXPECT_EQ(seen[1].phase, 'c');
}

TEST_F(WindowInputTest, KeysBecomeKeyEventsAndCloseQuits) {
    std::vector<std::pair<engine::KeyCode, bool>> keys;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](engine::KeyCode k, engine::Event*) { keys.emplace_back(k, true); };
    listener->onKeyReleased = [&](engine::KeyCode k, engine::Event*) { keys.emplace_back(k, false); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, true);  // auto-repeat is not another press
    key(SDLK_ESCAPE, false, false);
    key(SDLK_LEFT);
    key(SDLK_a);  // a key the game has no use for
    key(SDLK_p);
    pumpAndStep();
    using K = engine::KeyCode;
    // Six key events give four entries: the repeated Escape and the unused key leave none. Left
    // and P have no release because none was pushed.
    const std::vector<std::pair<K, bool>> expected = {{K::Escape, true}, {K::Escape, false}, {K::Left, true}, {K::P, true}};
    EXPECT_EQ(keys, expected);
    // Left was pressed and not released, so the dispatcher still has it held down after the frame.
    EXPECT_TRUE(director()->getEventDispatcher()->isKeyPressed(K::Left));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Called directly and not through pumpAndStep(), which expects true.
    EXPECT_FALSE(window->pumpEvents());
    EXPECT_TRUE(window->quitRequested());
}

// Each shortcut toggles the mode: F11 goes in, Alt+Enter comes back out. The listener counts
// presses over both, and zero at the end shows that the window kept them to itself.
TEST_F(WindowInputTest, F11AndAltEnterSwitchFullScreenWithoutReachingTheGame) {
    int keys = 0;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](engine::KeyCode, engine::Event*) { ++keys; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());
    EXPECT_FALSE(window->isFullscreen());
    key(SDLK_F11);
    pumpAndStep();
    EXPECT_TRUE(window->isFullscreen());
    key(SDLK_RETURN, false, true, KMOD_LALT);
    pumpAndStep();
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_EQ(keys, 0);
    // The size kept for the next start is the window's, not the full screen's.
    EXPECT_EQ(window->placement().width, 300);
    EXPECT_EQ(window->placement().height, 600);
}

TEST_F(WindowInputTest, ResizingKeepsTheFrameAndMapsTouchesThroughTheFit) {
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window->windowId());
    ASSERT_NE(sdlWindow, nullptr);
    // The size is changed through SDL, behind the engine window's back, so the window learns of it
    // only from the events that the next pumpEvents() reads.
    SDL_SetWindowSize(sdlWindow, 900, 900);
    EXPECT_TRUE(window->pumpEvents());
    // The frame stays 300 x 600 and so the visible height stays 750. Only the box in which the
    // frame is shown grows, by min(900 / 300, 900 / 600) = 1.5.
    EXPECT_EQ(director()->getFrameSize(), engine::Size(300, 600));
    EXPECT_FLOAT_EQ(director()->getVisibleSize().height, 750.f);
    // A 450 x 900 frame centred in the square: bars of 225 on each side.
    EXPECT_EQ(window->currentFit().box, engine::Rect(225, 0, 450, 900));
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 450);  // on the left bar: no touch
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 450);
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 450, 450);
    pumpAndStep();
    // Only the third press counts. Back through the fit it is ((450 - 225) / 1.5, 450 / 1.5) =
    // (150, 300) in the frame, the same spot as in the first test, hence the same 187.5 and 375
    // points.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].at.x, 187.5f);
    EXPECT_FLOAT_EQ(seen[0].at.y, 375.f);
    // Unlike the full screen, a resize does change the size kept for the next start.
    EXPECT_EQ(window->placement().width, 900);
}

}  // namespace
}  // namespace hosttest
