/*
 * Sets up stomp-puzzle boards over the endless fixture. Tests either call makePuzzle, which writes
 * a stage, selects it and starts a bare layer, or write a stage first and let runPuzzleScene build
 * the real scene around the layer. Both store puzzle_, which shootAndLand needs.
 */
#include "modes/support/PuzzleFixture.h"

#include "state/GameManager.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "modes/PuzzleGameScene.h"
#include "modes/PuzzleRules.h"

void PuzzleFixture::SetUp() {
    // Runs first because it selects the Endless mode and creates the asset root; the values below
    // then replace its choices.
    EndlessFixture::SetUp();
    GameManager* game = GameManager::getInstance();
    game->setGameMode(GameMode::Puzzle);
    game->setCurrentScore(0);
    game->setCurrentLevel(1);
    addFrame("topFrame.png", 375, 40);
    addFrame("progress_holder.png", 24, 120);
    addFrame("progress_bar.png", 16, 100);
    addFrame("text_Cleared.png", 200, 60);
}

// Call it before a board is made, since makePuzzle centres the layer in the visible size of that
// moment. The width stays 375 units and the height follows the screen: 750 × 1624 pixels give a
// scale of 2 and a height of 812.
void PuzzleFixture::useScreen(float width, float height) {
    director()->setFrameSize(width, height);
    director()->setDesignResolutionSize(375, 667, engine::ResolutionPolicy::FixedWidth);
}

// The name depends on the number of stages at that difficulty, so it is asked of GameManager. The
// result is the name alone, not the path.
std::string PuzzleFixture::writeStage(EndlessMode difficulty, int level, const StageSketch& stage) {
    GameManager* game = GameManager::getInstance();
    const std::string name =
        PuzzleRules::stageFileName(difficulty, level, game->getMaximumStageByDifficulty(difficulty));
    ::writeStage(engine::FileUtils::getInstance()->getAssetRoot(), name, stage);
    return name;
}

TestPuzzleLayer* PuzzleFixture::makePuzzle(const StageSketch& stage, EndlessMode difficulty, int level, bool skipIntro) {
    writeStage(difficulty, level, stage);
    GameManager* game = GameManager::getInstance();
    game->setCurrentDifficulty(difficulty);
    game->setCurrentLevel(level);
    puzzle_ = TestPuzzleLayer::create();
    // Where its scene puts it on a screen of device scale 1 or more: the middle over the middle.
    const engine::Size visible = director()->getVisibleSize();
    puzzle_->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    scene()->addChild(puzzle_, 2, 2);
    puzzle_->onGameStart();
    stepFrames(skipIntro ? kIntroFrames : 1);
    return puzzle_;
}

// Takes the level and difficulty GameManager already holds, level 1 and Easy after SetUp; the
// stage file must have been written before.
PuzzleGameScene* PuzzleFixture::runPuzzleScene() {
    puzzle_ = TestPuzzleLayer::create();
    PuzzleGameScene* game = PuzzleGameScene::createWithBoard(puzzle_);
    director()->replaceScene(game);
    stepFrames(1);
    return game;
}

int PuzzleFixture::shootAndLand(engine::Vec2 target, int maxFrames) {
    touch(engine::TouchPhase::Began, target);
    touch(engine::TouchPhase::Ended, target);
    BallSprite* flying = puzzle_->getActiveBall();
    for (int frame = 1; frame <= maxFrames; ++frame) {
        stepFrames(1);
        if (puzzle_->getActiveBall() != flying) return frame;
    }
    return -1;
}
