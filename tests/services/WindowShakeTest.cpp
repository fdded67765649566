// The desktop program's long vibration: a real SDL window (on SDL's dummy video driver) jitters and comes back.

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "app/GameTestSupport.h"
#include "engine/Window.h"
#include "host/DesktopHost.h"
#include "host/WindowShake.h"
#include "services/Vibrator.h"
#include "state/UserData.h"

namespace {

constexpr int kRestX = 200, kRestY = 150;

// Wires the whole path: a Vibrator call goes to the host, whose long-vibration handler moves the
// window, and SDL is then asked where the window stands.
class WindowShakeTest : public gametest::GameTest {
protected:
    void SetUp() override {
        // Must come before the window is opened, because SDL picks its video driver when its video
        // part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        GameTest::SetUp();
        window_ = engine::Window::open("shake test", 300, 600, false);
        ASSERT_NE(window_, nullptr);
        // Not owned: the handle belongs to window_ and is invalid once that is reset.
        sdl_ = SDL_GetWindowFromID(window_->windowId());
        ASSERT_NE(sdl_, nullptr);
        // A known resting place, so that offsets can be measured from it.
        SDL_SetWindowPosition(sdl_, kRestX, kRestY);
        DesktopHostOptions options;
        options.onLongVibration = WindowShake::forWindow(*window_);
        ASSERT_TRUE(options.onLongVibration);
        DesktopHost::registerMethods(host(), options);
        runFirstScene(engine::Scene::create());
    }
    void TearDown() override {
        // The window goes before the base fixture is torn down; sdl_ must not be used after this.
        window_.reset();
        GameTest::TearDown();
    }

    struct Place {
        int x, y;
    };
    Place place() const {
        Place p{};
        SDL_GetWindowPosition(sdl_, &p.x, &p.y);
        return p;
    }
    // Where the window is after each of `n` frames.
    std::vector<Place> placesOver(int n) {
        std::vector<Place> places;
        for (int i = 0; i < n; ++i) {
            frames(1);
            places.push_back(place());
        }
        return places;
    }

    std::unique_ptr<engine::Window> window_;
    SDL_Window* sdl_ = nullptr;
};

TEST_F(WindowShakeTest, TheLongVibrationJittersTheWindowAndPutsItBack) {
    SystemHelper::Vibrator::makeVibrateLongLight();
    // The place before any frame comes first, so places[i] is the window after i frames and index
    // kFrames is the first that must be at rest.
    std::vector<Place> places = {place()};
    for (const Place& p : placesOver(WindowShake::kFrames + 5)) places.push_back(p);

    std::set<int> offsets;
    for (size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(places[i].y, kRestY);
        EXPECT_LE(std::abs(places[i].x - kRestX), WindowShake::kAmplitude);
        offsets.insert(places[i].x - kRestX);
    }
    // A single jump and return would give only two offsets, zero and the displaced one; three need
    // real jitter.
    EXPECT_GE(offsets.size(), 3u) << "the window hardly moved";
    EXPECT_EQ(places.back().x, kRestX);
    // It is back once the shake's frames are over, and stays there.
    for (size_t i = WindowShake::kFrames; i < places.size(); ++i) EXPECT_EQ(places[i].x, kRestX) << i;
}

TEST_F(WindowShakeTest, AShakeAskedForDuringOneKeepsTheRestingPlace) {
    SystemHelper::Vibrator::makeVibrateLongLight();
    placesOver(3);
    SystemHelper::Vibrator::makeVibrateLongLight();  // from a displaced window: ignored
    // Had the second request taken the displaced spot as its resting place, the window would end
    // off kRestX. Twice the frames would let even a restarted shake finish.
    placesOver(WindowShake::kFrames * 2);
    EXPECT_EQ(place().x, kRestX);
    EXPECT_EQ(place().y, kRestY);

    // Once over, the next long vibration shakes again.
    SystemHelper::Vibrator::makeVibrateLongLight();
    // No frame has run since the request, so the first displacement is applied within the call
    // itself.
    EXPECT_NE(place().x, kRestX);
    placesOver(WindowShake::kFrames + 1);
    EXPECT_EQ(place().x, kRestX);
}

TEST_F(WindowShakeTest, OnlyTheLongVibrationShakesAndTheSwitchStopsItToo) {
    SystemHelper::Vibrator::makeVibrateSuperLight();
    SystemHelper::Vibrator::makeVibrateLight();
    SystemHelper::Vibrator::makeVibrateNormal();
    // The three lighter vibrations were asked for with the switch on and the long one comes with
    // it off, so movement in the next four frames means one of the two rules broke.
    UserData::setUseVibrator(false);
    SystemHelper::Vibrator::makeVibrateLongLight();
    for (const Place& p : placesOver(4)) EXPECT_EQ(p.x, kRestX);
}

TEST(WindowShakeOffscreen, AnOffscreenFrameHasNothingToShake) {
    std::unique_ptr<engine::Window> frame = engine::Window::offscreen(100, 200);
    ASSERT_NE(frame, nullptr);
    // The handler comes back empty for an offscreen frame, so a caller can test it before
    // registering it, as SetUp does.
    EXPECT_FALSE(WindowShake::forWindow(*frame));
}

}  // namespace
