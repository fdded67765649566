#pragma once
// The application object: names the game's data folder to the engine, sets up the view's coordinate system
// (375 design points wide, portrait) and the frame rate, runs the first scene, and stops and restarts the frame loop when the application goes to the
// background and comes back. It holds no state of its own beyond where the run starts.

#include "app/StartOptions.h"

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

class GameApp {
public:
    // The name of the view the application creates when the host has none.
    static constexpr const char* kViewName = "Plinthar";
    // Names the folder the game writes into ($XDG_DATA_HOME/pellomar/ on the desktop).
    static constexpr const char* kApplicationName = "pellomar";
    static constexpr float kDesignWidth = 375.f;
    static constexpr float kDesignHeight = 667.f;

    explicit GameApp(StartOptions start = {});
    virtual ~GameApp() = default;

    // Asked before the view exists.
    virtual GLContextAttrs initGLContextAttrs() const;
    // Sets up the view and runs the first scene; true.
    virtual bool applicationDidFinishLaunching();
    // No drawing and no updates while in the background; sound, timers and game state are left alone.
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();

    // The design size and content scale for a frame of w x h pixels (portrait 375 x 667, landscape 667 x 375;
    // the content scale is 2 either way).
    static void applyResolution(float frameWidth, float frameHeight);

private:
    // The first scene of a run that starts past the splash: the sheets and sounds it would have loaded
    // are loaded at once.
    void preloadWithoutSplash();

    StartOptions start_;
};
