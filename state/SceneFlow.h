#pragma once
// The whole graph of screens in one table: which change replaces the running scene with which scene, what it
// writes into the game state first, and how long its fade lasts. Every change replaces the running scene; no
// scene is ever pushed. Screens ask for a change by its name; the screens themselves are built by factories
// the application registers at start (SceneTargets), so that the flow sits below every screen it leads to.
//
// Overlays are not scene changes and are not in the table: the fossil gallery opens on top of the fossil title
// (a difficulty whose stored stage is above 45, or the gallery button), the results and pause overlays and the
// gallery after a cleared fossil stage are laid over the game scene by the scene itself.

#include <span>

#include "state/GameTypes.h"

namespace engine {
class Scene;
}

enum class SceneChange {
    SplashLoaded,      // the three sheets are in and 1.9 s have passed
    ModeChosen,        // endless, puzzle or time-trial button (argument: the mode)
    FossilChosen,      // fossil button
    TitleBack,         // back button of either form of the difficulty screen
    DifficultyChosen,  // a difficulty button (argument: the difficulty)
    EndingNext,        // results overlay: next stage
    EndingRetry,       // results overlay: retry
    EndingBack,        // results overlay: back to the selection screens
    PauseBackToTitle,  // pause overlay: back to the title
    PauseRestart,      // pause overlay: restart
    GalleryContinue,   // fossil gallery: continue
    GalleryBack,       // fossil gallery: back
};

// What a change leads to; "current" reads the game state after the change's own writes.
enum class SceneTarget {
    SelectGameMode,
    DifficultyTitle,     // the difficulty screen of the endless, puzzle and time-trial modes
    FossilTitle,         // the fossil mode's form of the difficulty screen
    TitleOfCurrentMode,  // the fossil title in the fossil mode, otherwise the difficulty screen
    GameOfCurrentMode,   // the game scene of the current mode, built without its title
    NextStage,           // the puzzle or fossil scene; the other modes stay where they are
    FossilGame,
};

struct SceneFlowRow {
    SceneChange change;
    const char* from;       // the screen that asks for it
    const char* writes;     // what it writes into the game state first, for the log
    void (*write)(int argument);  // that write; null when it writes nothing
    SceneTarget to;
    float fadeSeconds;
};

// How the flow builds its targets; each returns null when its screen cannot be built.
struct SceneFactories {
    engine::Scene* (*selectGameMode)() = nullptr;
    engine::Scene* (*difficultyTitle)() = nullptr;  // the difficulty screen of endless, puzzle and time trial
    engine::Scene* (*fossilTitle)() = nullptr;
    engine::Scene* (*gameScene)(GameMode mode) = nullptr;  // built without its title
};

class SceneFlow {
public:
    SceneFlow() = delete;

    // Replaces the factories; a missing one leads nowhere.
    static void setFactories(const SceneFactories& factories);

    static std::span<const SceneFlowRow> rows();
    static const SceneFlowRow* find(SceneChange change);

    // Writes the change's game state, builds its target and replaces the running scene with a fade.
    // False when the change leads nowhere (the next stage of a mode without stages, a screen that cannot be
    // built): the running scene stays.
    static bool go(SceneChange change, int argument = 0);

    // The scene a target stands for in the current game state; null when it has none.
    static engine::Scene* createScene(SceneTarget target);
    static const char* targetName(SceneTarget target);

    // The screens' ways in.
    static bool chooseMode(GameMode mode);
    static bool chooseDifficulty(EndlessMode difficulty);
};
