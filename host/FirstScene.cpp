/*
 * Decides what the program shows first, the demo or the game, and tells the caller through
 * StartResult how it went, with a log line for each failure. For the game it works on a copy of
 * the desktop options and fills in whatever was left unset before handing over.
 */
#include "host/FirstScene.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "host/DemoScene.h"
#include "host/DesktopHost.h"
#include "host/HighScoreTable.h"
#include "host/Leaderboards.h"
#include "host/Runtime.h"
#include "host/WindowShake.h"
#include "modes/GameBoards.h"

namespace host {

namespace {

constexpr float kDesignWidth = 375.f, kDesignHeight = 667.f;
constexpr float kPictureScale = 2.f;  // pictures are drawn at twice the design resolution

// The order matters: the resolution comes before the scene, whose labels are placed by the visible
// size, and the host method is registered before the scene can call it.
StartResult startDemo(Runtime& runtime) {
    engine::Director* director = engine::Director::getInstance();
    director->setContentScaleFactor(kPictureScale);
    // Fixed width keeps 375 points across; the visible height follows the screen's shape.
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FixedWidth);
    registerDemoHostMethods(runtime.hostRegistry());
    engine::Scene* scene = createDemoScene();
    if (!scene) {
        engine::log("main", "the demo scene could not be built");
        return StartResult::CannotStart;
    }
    director->runWithScene(scene);
    return StartResult::Started;
}

}  // namespace

StartResult startFirstScene(Runtime& runtime) {
    const Options& options = runtime.options();
    if (options.demo) return startDemo(runtime);

    const StartOptions& start = options.start;
    // Only a start straight into a game is checked. It comes before anything is registered, so a
    // refusal leaves nothing half started.
    if (start.target == StartOptions::Target::Game && !GameBoards::isBuilt(start.mode)) {
        engine::log("main", "the board of mode %d is not built yet", static_cast<int>(start.mode));
        return StartResult::BoardMissing;
    }
    // Callbacks the options already carry are kept; only empty ones are filled in below.
    DesktopHostOptions desktop = options.desktop;
    if (desktop.dataDir.empty()) desktop.dataDir = engine::FileUtils::getInstance()->getWritablePath();
    // The phone's long vibration (a game ending) shakes the window; headless there is nothing to shake.
    if (!desktop.onLongVibration) desktop.onLongVibration = WindowShake::forWindow(runtime.window());
    // The leaderboard the game asks for is shown as a table over the screen.
    if (!desktop.onShowLeaderboard) {
        // The board's name is not used, as the table makes its own title. The file is read at each
        // showing, so scores just submitted are included.
        desktop.onShowLeaderboard = [](const std::string&, const std::string& file, bool keepsTimes) {
            HighScoreTable::show(HighScoreTable::currentTitle(), readLeaderboard(file), keepsTimes);
        };
    }
    if (!DesktopHost::startGame(runtime.hostRegistry(), desktop, start)) {
        engine::log("main", "the game's first scene could not be built");
        return StartResult::CannotStart;
    }
    return StartResult::Started;
}

}  // namespace host
