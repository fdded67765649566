// The game in a window of any shape: a real SDL window (on SDL's dummy video driver, offscreen) resized through
// several shapes. The mode selection screen keeps its portrait layout, the frame is fitted with bars, and a
// click where a button is drawn reaches that button after every resize.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Scene.h"
#include "engine/Window.h"
#include "screens/ScreenFixture.h"
#include "screens/SelectGameMode.h"
#include "state/GameManager.h"

namespace screentest {
namespace {

class WindowFitTest : public ScreenTest {
protected:
    std::unique_ptr<engine::Window> window;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ScreenTest::SetUp();
        window = engine::Window::open("fit test", 450, 800, false);
        ASSERT_NE(window, nullptr);
        // As the desktop program starts the game: the director's frame is the window's frame.
        const engine::Size frame = window->getFrameSize();
        useFrame(frame.width, frame.height);
        director()->setRenderer(&window->renderer());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        window.reset();
        ScreenTest::TearDown();
    }

    SDL_Window* sdl() const { return SDL_GetWindowFromID(window->windowId()); }

    void resize(int width, int height) {
        SDL_SetWindowSize(sdl(), width, height);
        ASSERT_TRUE(window->pumpEvents());
    }
    // One frame drawn into the window as the program's loop draws it.
    void drawFrame() {
        window->beginFrame();
        director()->mainLoop();
        window->present();
    }
    // Where a design point is drawn in the window (window units are drawable pixels on the dummy driver).
    engine::Vec2 windowPointOf(engine::Vec2 design) const {
        const engine::Size visible = director()->getVisibleSize();
        const engine::Size frame = director()->getFrameSize();
        const float scale = frame.width / visible.width;
        return window->currentFit().toOutput({design.x * scale, (visible.height - design.y) * scale});
    }
    void click(engine::Vec2 at) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = window->windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(std::lround(at.x));
            e.button.y = static_cast<int>(std::lround(at.y));
            SDL_PushEvent(&e);
        }
        ASSERT_TRUE(window->pumpEvents());
        stepFrames(1);
    }
    static engine::Rect worldBox(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 origin = node->getParent()->convertToWorldSpace(box.origin);
        return {origin, box.size};
    }
};

TEST_F(WindowFitTest, EveryShapeShowsThePortraitFrameWithBarsAndClicksReachTheirButtons) {
    const engine::Size visible = director()->getVisibleSize();
    const engine::Size frame = director()->getFrameSize();
    struct Shape {
        int width, height;
        const char* button;
        GameMode picked;
    };
    // Wide, tall, back to the first shape, square, the smallest window: each time a new screen and a tap.
    const Shape shapes[] = {{900, 700, "TIME TRIAL", GameMode::TimeTrial},
                            {600, 1500, "STOMP PUZZLE", GameMode::Puzzle},
                            {450, 800, "ENDLESS PUZZLE", GameMode::Endless},
                            {800, 800, "TIME TRIAL", GameMode::TimeTrial},
                            {engine::Window::kMinimumWidth, engine::Window::kMinimumHeight, "STOMP PUZZLE",
                             GameMode::Puzzle}};
    engine::Rect firstLayout;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
        resize(shape.width, shape.height);
        // The game's world is the same whatever the window.
        EXPECT_EQ(director()->getFrameSize(), frame);
        EXPECT_EQ(director()->getVisibleSize(), visible);

        GameManager::getInstance()->setGameMode(GameMode::Fossil);
        SelectGameMode* screen = SelectGameMode::create();
        start(screen);
        engine::MenuItem* button = findButton(screen->getChildByTag(SelectGameMode::kModeMenu), shape.button);
        ASSERT_NE(button, nullptr);
        const engine::Rect layout = worldBox(findButton(screen, "ENDLESS PUZZLE"));
        if (firstLayout.size.width == 0.f) firstLayout = layout;
        EXPECT_EQ(layout.origin, firstLayout.origin);
        EXPECT_EQ(layout.size, firstLayout.size);

        // The frame: as large as fits, centred, its shape kept within a pixel, drawn at that size.
        const engine::Rect box = window->currentFit().box;
        const float scale = std::min(shape.width / frame.width, shape.height / frame.height);
        EXPECT_NEAR(box.size.width, frame.width * scale, 1.f);
        EXPECT_NEAR(box.size.height, frame.height * scale, 1.f);
        EXPECT_NEAR(box.getMidX(), shape.width * 0.5f, 1.f);
        EXPECT_NEAR(box.getMidY(), shape.height * 0.5f, 1.f);
        drawFrame();
        std::vector<uint8_t> rgb;
        int drawnWidth = 0, drawnHeight = 0;
        ASSERT_TRUE(window->readPixels(rgb, drawnWidth, drawnHeight));
        EXPECT_EQ(drawnWidth, static_cast<int>(box.size.width));
        EXPECT_EQ(drawnHeight, static_cast<int>(box.size.height));

        // A click on a bar reaches nothing; a click where the button is drawn picks its mode.
        if (box.origin.x >= 2.f) click({box.origin.x * 0.5f, box.getMidY()});
        if (box.origin.y >= 2.f) click({box.getMidX(), box.origin.y * 0.5f});
        EXPECT_EQ(GameManager::getInstance()->getGameMode(), GameMode::Fossil);
        click(windowPointOf(worldBox(button).origin + engine::Vec2(worldBox(button).size.width * 0.5f,
                                                                    worldBox(button).size.height * 0.5f)));
        EXPECT_EQ(GameManager::getInstance()->getGameMode(), shape.picked);
        finishTransition();
    }
}

TEST_F(WindowFitTest, ADragOntoABarStaysOnTheFramesEdge) {
    resize(900, 700);
    start(engine::Scene::create());
    std::vector<engine::Vec2> seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    listener->onTouchMoved = [&](engine::Touch* t, engine::Event*) { seen.push_back(t->getLocation()); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, running());
    const engine::Rect box = window->currentFit().box;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = window->windowId();
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = static_cast<int>(box.getMidX());
    down.button.y = static_cast<int>(box.getMidY());
    SDL_PushEvent(&down);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = window->windowId();
    move.motion.x = 2;  // on the left bar
    move.motion.y = static_cast<int>(box.getMidY());
    SDL_PushEvent(&move);
    ASSERT_TRUE(window->pumpEvents());
    stepFrames(1);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_NEAR(seen.front().x, director()->getVisibleSize().width * 0.5f, 1.f);
    EXPECT_FLOAT_EQ(seen.back().x, 0.f);
}

}  // namespace
}  // namespace screentest
