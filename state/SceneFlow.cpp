/*
 * Moves the game from one screen to the next by looking up a table row and carrying it out. go
 * finds the row, runs its write on the GameManager, builds the target through the registered
 * factories and hands it to the director inside a fade. The write has to come first, because
 * createScene reads the current mode to pick the scene. The factories must be registered before
 * the first change; until then each target is null and the running scene stays.
 */
#include "state/SceneFlow.h"

#include <array>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Transition.h"
#include "state/GameManager.h"

namespace {

constexpr const char* kLogTag = "flow";

// The cast checks nothing, so the caller must pass 0, 1 or 2. The fossil mode has its own row
// because it sets the difficulty as well.
void writeMode(int mode) { GameManager::getInstance()->setGameMode(static_cast<GameMode>(mode)); }

// The fossil title is reached with difficulty 0 whatever was chosen earlier. The unnamed argument
// is there only to fit the table's function type.
void writeFossilMode(int) {
    GameManager::getInstance()->setGameMode(GameMode::Fossil);
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
}

void writeDifficulty(int difficulty) {
    GameManager::getInstance()->setCurrentDifficulty(static_cast<EndlessMode>(difficulty));
}

// setCurrentLevel also saves the level, so the advance is stored before the next scene is built.
void writeNextLevel(int) {
    GameManager* game = GameManager::getInstance();
    game->setCurrentLevel(game->getCurrentLevel() + 1);
}

// One row for each SceneChange, and find takes the first match. A new change needs a row and a
// higher array size; without a row go returns false and writes nothing.
constexpr std::array<SceneFlowRow, 12> kFlow = {{
    {SceneChange::SplashLoaded, "SplashScene", "none", nullptr, SceneTarget::SelectGameMode, 0.3f},
    {SceneChange::ModeChosen, "SelectGameMode", "game mode 0, 1 or 2", writeMode, SceneTarget::DifficultyTitle, 0.5f},
    {SceneChange::FossilChosen, "SelectGameMode", "game mode 3, difficulty 0", writeFossilMode,
     SceneTarget::FossilTitle, 0.5f},
    {SceneChange::TitleBack, "TitleLayer", "none", nullptr, SceneTarget::SelectGameMode, 0.5f},
    {SceneChange::DifficultyChosen, "TitleLayer", "difficulty 0, 1 or 2", writeDifficulty,
     SceneTarget::GameOfCurrentMode, 0.5f},
    {SceneChange::EndingNext, "EndingLayer", "current level + 1", writeNextLevel, SceneTarget::NextStage, 0.9f},
    {SceneChange::EndingRetry, "EndingLayer", "none", nullptr, SceneTarget::GameOfCurrentMode, 0.5f},
    {SceneChange::EndingBack, "EndingLayer", "none", nullptr, SceneTarget::TitleOfCurrentMode, 0.3f},
    {SceneChange::PauseBackToTitle, "PauseLayer", "none", nullptr, SceneTarget::TitleOfCurrentMode, 0.3f},
    {SceneChange::PauseRestart, "PauseLayer", "none", nullptr, SceneTarget::GameOfCurrentMode, 0.9f},
    {SceneChange::GalleryContinue, "FossilCollections", "none", nullptr, SceneTarget::FossilGame, 0.5f},
    {SceneChange::GalleryBack, "FossilCollections", "none", nullptr, SceneTarget::FossilTitle, 0.3f},
}};

// Built on first use, so registration does not depend on the order in which static objects are
// initialised.
SceneFactories& factories() {
    static SceneFactories registered;
    return registered;
}

engine::Scene* build(engine::Scene* (*factory)()) { return factory != nullptr ? factory() : nullptr; }

engine::Scene* buildGame(GameMode mode) {
    return factories().gameScene != nullptr ? factories().gameScene(mode) : nullptr;
}

}  // namespace

void SceneFlow::setFactories(const SceneFactories& registered) { factories() = registered; }

std::span<const SceneFlowRow> SceneFlow::rows() { return kFlow; }

const SceneFlowRow* SceneFlow::find(SceneChange change) {
    for (const SceneFlowRow& row : kFlow) {
        if (row.change == change) return &row;
    }
    return nullptr;
}

const char* SceneFlow::targetName(SceneTarget target) {
    switch (target) {
        case SceneTarget::SelectGameMode: return "SelectGameMode";
        case SceneTarget::DifficultyTitle: return "TitleLayer";
        case SceneTarget::FossilTitle: return "FossilTitle";
        case SceneTarget::TitleOfCurrentMode: return "title of the current mode";
        case SceneTarget::GameOfCurrentMode: return "game scene of the current mode";
        case SceneTarget::NextStage: return "next stage";
        case SceneTarget::FossilGame: return "FossilGameScene";
    }
    return "?";
}

// The mode is read on entry, so a caller outside go must have set it already. A missing factory
// and a target without a scene both give null.
engine::Scene* SceneFlow::createScene(SceneTarget target) {
    const GameMode mode = GameManager::getInstance()->getGameMode();
    switch (target) {
        case SceneTarget::SelectGameMode: return build(factories().selectGameMode);
        case SceneTarget::DifficultyTitle: return build(factories().difficultyTitle);
        case SceneTarget::FossilTitle: return build(factories().fossilTitle);
        case SceneTarget::TitleOfCurrentMode:
            return build(mode == GameMode::Fossil ? factories().fossilTitle : factories().difficultyTitle);
        case SceneTarget::GameOfCurrentMode: return buildGame(mode);
        case SceneTarget::NextStage:
            // Only these two modes have stages, so in the endless and time-trial modes the next
            // stage leads nowhere.
            if (mode == GameMode::Puzzle || mode == GameMode::Fossil) return buildGame(mode);
            return nullptr;
        // Builds the fossil board whatever the current mode is, and does not change that mode.
        case SceneTarget::FossilGame: return buildGame(GameMode::Fossil);
    }
    return nullptr;
}

bool SceneFlow::go(SceneChange change, int argument) {
    const SceneFlowRow* row = find(change);
    if (row == nullptr) return false;
    // This write is not undone if no scene can be built below: the game state keeps the new value
    // although the running scene stays.
    if (row->write != nullptr) row->write(argument);
    engine::Scene* scene = createScene(row->to);
    if (scene == nullptr) {
        engine::log(kLogTag, "scene: %s stays (%s leads nowhere)", row->from, targetName(row->to));
        return false;
    }
    engine::log(kLogTag, "scene: %s -> %s (fade %.1f s)", row->from, scene->getName().empty()
                ? scene->getClassName() : scene->getName().c_str(), row->fadeSeconds);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(row->fadeSeconds, scene));
    return true;
}

// Puzzle, for example, passes 1 to writeMode and fades to the difficulty screen. Fossil takes its
// own row, which skips that screen's mode range.
bool SceneFlow::chooseMode(GameMode mode) {
    if (mode == GameMode::Fossil) return go(SceneChange::FossilChosen);
    return go(SceneChange::ModeChosen, toInt(mode));
}

// The mode must have been chosen before: after Puzzle, Hard writes 2 and then opens the puzzle
// board.
bool SceneFlow::chooseDifficulty(EndlessMode difficulty) {
    return go(SceneChange::DifficultyChosen, toInt(difficulty));
}
