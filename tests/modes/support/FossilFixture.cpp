/*
 * Builds fossil boards on top of the puzzle fixture. A sketch is written as a stage file,
 * GameManager is pointed at that stage and difficulty, and only then is the layer created.
 * makeFossil places and starts the layer itself, while runFossilScene hands it to the real scene;
 * shoot works on the fossil_ that either of them stored.
 */
#include "modes/support/FossilFixture.h"

#include <filesystem>

#include "state/GameManager.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "modes/FossilGameScene.h"

void FossilFixture::SetUp() {
    // The puzzle set-up selects the Puzzle mode, so the Fossil mode has to be set after it.
    PuzzleFixture::SetUp();
    GameManager::getInstance()->setGameMode(GameMode::Fossil);
    addFrame("fossil_01_1.png", 32, 32);
    addFrame("fossil_01_1_blur.png", 40, 40);
    addFrame("tank_sheet_tex_06.png", 40, 20);
}

// The fragment is written only if the rows hold an '@', because stageTmx places it at the anchor's
// corner.
StageSketch FossilFixture::fossilStage(std::vector<std::string> rows, std::string balls) {
    StageSketch sketch;
    sketch.rows = std::move(rows);
    sketch.balls = std::move(balls);
    sketch.fragmentGid = 19;
    return sketch;
}

void FossilFixture::writeFossilStage(int stage, const StageSketch& sketch) {
    const std::string root = engine::FileUtils::getInstance()->getAssetRoot();
    // An output stream creates no folders, so this one must exist first. The leading :: below
    // picks the free writeStage, which the inherited member of that name would otherwise hide.
    std::filesystem::create_directories(std::filesystem::path(root) / "Fossil");
    ::writeStage(root, FossilRules::stageFileName(stage), sketch);
}

TestFossilLayer* FossilFixture::makeFossil(const StageSketch& sketch, EndlessMode difficulty, int stage, bool skipIntro) {
    writeFossilStage(stage, sketch);
    GameManager* game = GameManager::getInstance();
    game->setCurrentDifficulty(difficulty);
    game->setCurrentFossilStage(stage, difficulty);
    fossil_ = TestFossilLayer::create();
    const engine::Size visible = director()->getVisibleSize();
    fossil_->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    scene()->addChild(fossil_, 2, 2);
    fossil_->onGameStart();
    stepFrames(skipIntro ? kIntroFrames : 1);
    return fossil_;
}

// No position or onGameStart here, unlike makeFossil: both are left to the scene, so tests can
// watch what it does.
FossilGameScene* FossilFixture::runFossilScene(const StageSketch& sketch, EndlessMode difficulty, int stage) {
    writeFossilStage(stage, sketch);
    GameManager* game = GameManager::getInstance();
    game->setCurrentDifficulty(difficulty);
    game->setCurrentFossilStage(stage, difficulty);
    fossil_ = TestFossilLayer::create();
    FossilGameScene* scene = FossilGameScene::createWithBoard(fossil_);
    director()->replaceScene(scene);
    stepFrames(1);
    return scene;
}

int FossilFixture::shoot(engine::Vec2 target, int maxFrames) {
    touch(engine::TouchPhase::Began, target);
    touch(engine::TouchPhase::Ended, target);
    // Counting starts after both touches, so frames run by touch itself are not in the result.
    BallSprite* flying = fossil_->getActiveBall();
    for (int frame = 1; frame <= maxFrames; ++frame) {
        stepFrames(1);
        if (fossil_->getActiveBall() != flying) return frame;
    }
    return -1;
}
