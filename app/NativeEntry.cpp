#include "app/NativeEntry.h"

#include <memory>

#include "app/GameApp.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

std::unique_ptr<GameApp>& application() {
    static std::unique_ptr<GameApp> app;
    return app;
}

// Where the next application starts: the splash on a phone, what the desktop program asked for otherwise.
StartOptions& nextStart() {
    static StartOptions start;
    return start;
}

}  // namespace

extern "C" JNIEXPORT void pellomar_app_init(JNIEnv*) {
    engine::log("main", "%s", __func__);
    application() = std::make_unique<GameApp>(nextStart());
}

GameApp* currentGameApp() { return application().get(); }

GameApp* startGame(const StartOptions& start) {
    nextStart() = start;
    pellomar_app_init(nullptr);
    GameApp* app = application().get();
    engine::Director* director = engine::Director::getInstance();
    // Asked at each call: the entry point may have replaced (and destroyed) the application since.
    director->onEnterBackground = [] {
        if (GameApp* current = currentGameApp()) current->applicationDidEnterBackground();
    };
    director->onEnterForeground = [] {
        if (GameApp* current = currentGameApp()) current->applicationWillEnterForeground();
    };
    app->applicationDidFinishLaunching();
    return app;
}
