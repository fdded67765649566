// The rules every frame of a game keeps (host/FrameRules.h), gathered from real game scenes of each mode with
// a board: a clean game keeps them all, and each rule fires on a state broken for it.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "board/BallSprite.h"
#include "board/BoardLayer.h"
#include "engine/Actions.h"
#include "host/FrameChecks.h"
#include "modes/BoardScene.h"
#include "modes/GameScene.h"
#include "modes/PuzzleGameScene.h"
#include "modes/TimeTrialGameScene.h"
#include "modes/support/PuzzleFixture.h"
#include "modes/support/TimeTrialFixture.h"
#include "state/GameManager.h"

namespace {

struct Mode {
    const char* name;
    GameMode mode;
    std::function<BoardScene*()> make;
    double lowScore, highScore;  // two numbers its HUD may show
    int goodBest, worseBest;     // a stored best and a worse one
};

const Mode kModes[] = {
    {"endless", GameMode::Endless, [] { return static_cast<BoardScene*>(GameScene::createSceneWithoutTitle()); }, 20,
     50, 500, 400},
    {"time trial", GameMode::TimeTrial,
     [] { return static_cast<BoardScene*>(TimeTrialGameScene::createSceneWithoutTitle()); }, 3.5, 5.25, 30, 40},
};

struct Breakage {
    const char* rule;
    // Breaks the rule in the running game (`rules` has seen the frame before).
    std::function<void(BoardScene&, BoardLayer&, const Mode&)> apply;
};

// An egg of the wall at rest (no shaking, no action running).
BallSprite* restingWallEgg(BoardLayer& board) {
    for (BoardEgg* egg : board.core().list().eggs()) {
        auto* sprite = dynamic_cast<BallSprite*>(egg);
        if (sprite != nullptr && sprite->getNumberOfRunningActions() == 0) return sprite;
    }
    return nullptr;
}

const Breakage kBreakages[] = {
    {"list-eggs-on-board",
     [](BoardScene& scene, BoardLayer& board, const Mode&) {
         BallSprite* egg = restingWallEgg(board);
         ASSERT_NE(egg, nullptr);
         egg->retain();
         egg->removeFromParent();
         scene.addChild(egg);  // still on the list, drawn by someone else
         egg->release();
     }},
    {"board-eggs-on-list",
     [](BoardScene&, BoardLayer& board, const Mode&) {
         BallSprite* egg = restingWallEgg(board);
         ASSERT_NE(egg, nullptr);
         board.core().list().remove(egg);  // left on the board, at rest, forgotten by the list
     }},
    {"eggs-in-field",
     [](BoardScene&, BoardLayer& board, const Mode&) {
         BallSprite* egg = restingWallEgg(board);
         ASSERT_NE(egg, nullptr);
         egg->setEggPosition({board.core().geometry().left - 3.f * board.core().geometry().eggWidth, egg->eggPosition().y});
     }},
    {"nodes-bounded",
     [](BoardScene& scene, BoardLayer&, const Mode&) {
         engine::Node* heap = engine::Node::create();
         for (size_t i = 0; i < FrameRules::kMaxNodes; ++i) heap->addChild(engine::Node::create());
         scene.addChild(heap);
     }},
    {"actions-bounded",
     [](BoardScene& scene, BoardLayer&, const Mode&) {
         engine::Node* busy = engine::Node::create();
         scene.addChild(busy);
         for (size_t i = 0; i <= FrameRules::kMaxActions; ++i) busy->runAction(engine::DelayTime::create(100.f));
     }},
    {"score-never-falls", [](BoardScene& scene, BoardLayer&, const Mode& mode) { scene.showScore(mode.lowScore); }},
    {"best-never-falls",
     [](BoardScene&, BoardLayer&, const Mode& mode) {
         GameManager::getInstance()->setBestScoreForMode(mode.mode, EndlessMode::Easy, mode.worseBest);
     }},
};

std::optional<BrokenRule> checkNow(FrameRules& rules) {
    return rules.check(host::FrameChecks::gather(engine::Director::getInstance()->getRunningScene()));
}

// A game that keeps every rule, then broken for one.
void expectTheRuleFires(BoardScene& scene, const Mode& mode, const Breakage& breakage) {
    auto* board = dynamic_cast<BoardLayer*>(scene.getBoardNode());
    ASSERT_NE(board, nullptr);
    scene.showScore(mode.highScore);
    FrameRules rules;
    const std::optional<BrokenRule> clean = checkNow(rules);
    ASSERT_FALSE(clean) << clean->name << ": " << clean->detail;
    breakage.apply(scene, *board, mode);
    const std::optional<BrokenRule> broken = checkNow(rules);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->name, breakage.rule) << broken->detail;
}

void storeGoodBest(const Mode& mode) {
    GameManager* game = GameManager::getInstance();
    game->setGameMode(mode.mode);
    game->setCurrentDifficulty(EndlessMode::Easy);
    game->setBestScoreForMode(mode.mode, EndlessMode::Easy, mode.goodBest);
}

class FrameChecksTest : public TimeTrialFixture {
protected:
    BoardScene* runGame(const Mode& mode) {
        storeGoodBest(mode);
        BoardScene* scene = mode.make();
        director()->replaceScene(scene);
        stepFrames(2);
        return scene;
    }
};

// The stomp puzzle's board, on a stage of its own.
class PuzzleFrameChecks : public PuzzleFixture {
protected:
    const Mode puzzle{"puzzle", GameMode::Puzzle, nullptr, 20, 50, 500, 400};
    BoardScene* runStage() {
        storeGoodBest(puzzle);
        StageSketch stage;
        stage.rows = {"r r b b y y g g r r", " b b y y g g r r b", "g g r r b b y y g g"};
        writeStage(EndlessMode::Easy, 1, stage);
        BoardScene* scene = runPuzzleScene();
        stepFrames(kIntroFrames);
        return scene;
    }
};

TEST_F(FrameChecksTest, AGameOfEachModeKeepsEveryRuleFrameByFrame) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        BoardScene* scene = runGame(mode);
        auto* board = dynamic_cast<BoardLayer*>(scene->getBoardNode());
        ASSERT_NE(board, nullptr);
        const FrameFacts facts = host::FrameChecks::gather(scene);
        EXPECT_TRUE(facts.hasBoard);
        EXPECT_GT(facts.nodes, board->core().list().size());
        FrameRules rules;
        const size_t eggsBefore = board->core().list().size();
        // Shots that break, drop and miss, with the frames between them checked one by one.
        for (const engine::Vec2 target : {engine::Vec2(120, 600), engine::Vec2(250, 600), engine::Vec2(40, 660),
                                          engine::Vec2(330, 640), engine::Vec2(187.5f, 600)}) {
            shootAt(target);
            for (int frame = 0; frame < 45; ++frame) {
                stepFrames(1);
                const std::optional<BrokenRule> broken = checkNow(rules);
                ASSERT_FALSE(broken) << broken->name << ": " << broken->detail;
            }
        }
        EXPECT_LT(board->core().list().size(), eggsBefore + 5);  // some shot broke a group
    }
}

TEST_F(FrameChecksTest, EachRuleFiresOnAStateBrokenForIt) {
    for (const Mode& mode : kModes) {
        for (const Breakage& breakage : kBreakages) {
            SCOPED_TRACE(std::string(mode.name) + ": " + breakage.rule);
            expectTheRuleFires(*runGame(mode), mode, breakage);
        }
    }
}

TEST_F(PuzzleFrameChecks, EachRuleFiresOnAStageBrokenForIt) {
    for (const Breakage& breakage : kBreakages) {
        SCOPED_TRACE(breakage.rule);
        expectTheRuleFires(*runStage(), puzzle, breakage);
    }
}

TEST_F(PuzzleFrameChecks, AStagePlayedKeepsEveryRuleFrameByFrame) {
    runStage();
    FrameRules rules;
    for (const engine::Vec2 target : {engine::Vec2(187, 600), engine::Vec2(150, 600), engine::Vec2(220, 600)}) {
        ASSERT_GT(shootAndLand(target), 0);
        for (int frame = 0; frame < 40; ++frame) {
            stepFrames(1);
            const std::optional<BrokenRule> broken = checkNow(rules);
            ASSERT_FALSE(broken) << broken->name << ": " << broken->detail;
        }
    }
}

TEST(FrameRules, ANewGameAndAFirstTimeTrialBestAreNoFall) {
    FrameRules rules;
    int games[2];
    FrameFacts facts;
    facts.game = &games[0];
    facts.score = 900;
    facts.bestSlot = 6;  // the time trial on easy
    facts.lowerBestIsBetter = true;
    facts.storedBest = 0;  // no time kept yet
    EXPECT_FALSE(rules.check(facts));
    facts.game = &games[1];  // the next game starts from nothing
    facts.score = 0;
    facts.storedBest = 41;  // a first time, then a faster one
    EXPECT_FALSE(rules.check(facts));
    facts.storedBest = 38;
    EXPECT_FALSE(rules.check(facts));
    facts.storedBest = 0;  // a kept time lost
    ASSERT_TRUE(rules.check(facts));
    EXPECT_EQ(rules.check(facts)->name, "best-never-falls");
}

TEST_F(FrameChecksTest, ABrokenRuleAbortsTheFrameWithItsName) {
    // The threadsafe style starts the test binary again, which an emulated cross build cannot do by itself.
    GTEST_FLAG_SET(death_test_style, std::string(PELLOMAR_PROGRAM_EMULATOR).empty() ? "threadsafe" : "fast");
    BoardScene* scene = runGame(kModes[0]);
    host::FrameChecks checks;
    scene->showScore(50);
    checks.afterFrame(scene, 41);
    scene->showScore(20);
    if (host::FrameChecks::kEnabled) {
        EXPECT_DEATH(checks.afterFrame(scene, 42), "frame 42 broke the rule score-never-falls: the score went from 50 to 20");
    } else {
        checks.afterFrame(scene, 42);  // a release build checks nothing
    }
}

}  // namespace
