// The contract between a game and what stands around it: each scene keeps its result as its mode counts it,
// ends the way its mode can end, and is found as the running game only while the director runs it.

#include <gtest/gtest.h>

#include <functional>

#include "engine/Director.h"
#include "engine/Label.h"
#include "modes/FossilGameScene.h"
#include "modes/GameScene.h"
#include "modes/PuzzleGameScene.h"
#include "modes/TimeTrialGameScene.h"
#include "modes/support/EndlessFixture.h"
#include "screens/EndingLayer.h"
#include "screens/FossilCollections.h"
#include "state/GameManager.h"
#include "state/PlayedGame.h"

namespace {

class PlayedGameContract : public EndlessFixture {};

struct SceneCase {
    const char* name;
    GameMode mode;
    std::function<BoardScene*()> create;
    double kept;  // what 12.7 becomes
    const char* hud;
    int endingTag;
    // The ending shown when the board reports cleared, and when it reports lost.
    bool clearedWhenCleared, clearedWhenLost;
    // A cleared stage shows the fossil gallery in the results' place.
    bool galleryWhenCleared = false;
};

const SceneCase kScenes[] = {
    {"endless", GameMode::Endless, [] { return GameScene::createSceneWithoutTitle(); }, 12.0, "12", 9, false, false},
    {"time trial", GameMode::TimeTrial, [] { return TimeTrialGameScene::createWithBoard(nullptr); },
     static_cast<double>(12.7f), "00:12", 9, true, true},
    {"puzzle", GameMode::Puzzle, [] { return PuzzleGameScene::createWithBoard(nullptr); }, 12.0, "12", 20, true, false},
    {"fossil", GameMode::Fossil, [] { return FossilGameScene::createWithBoard(nullptr); }, 12.0, "12", 20, true, false,
     true},
};

TEST_F(PlayedGameContract, EachSceneKeepsItsResultAndEndsAsItsModeCan) {
    for (const SceneCase& c : kScenes) {
        for (bool reported : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (reported ? ", reported cleared" : ", reported lost"));
            GameManager::getInstance()->setGameMode(c.mode);
            BoardScene* scene = c.create();
            ASSERT_NE(scene, nullptr);
            director()->replaceScene(scene);
            stepFrames(2);
            ASSERT_EQ(PlayedGame::running(), scene);

            PlayedGame::running()->showScore(12.7);
            EXPECT_EQ(scene->result().shown, c.kept);
            EXPECT_EQ(scene->getScoreLabel()->getString(), c.hud);
            EXPECT_FALSE(scene->result().ended);

            PlayedGame::running()->endGame(reported);
            const bool cleared = reported ? c.clearedWhenCleared : c.clearedWhenLost;
            EXPECT_TRUE(scene->result().ended);
            EXPECT_EQ(scene->result().cleared, cleared);
            if (reported && c.galleryWhenCleared) {
                EXPECT_NE(dynamic_cast<FossilCollections*>(scene->getChildByTag(c.endingTag)), nullptr);
                continue;
            }
            auto* ending = dynamic_cast<EndingLayer*>(scene->getChildByTag(c.endingTag));
            ASSERT_NE(ending, nullptr);
            EXPECT_EQ(ending->isStageCleared(), cleared);
        }
    }
}

TEST_F(PlayedGameContract, TheRunningGameIsTheGameSceneTheDirectorRuns) {
    // The fixture's own scene holds no game.
    EXPECT_EQ(PlayedGame::running(), nullptr);
    // A game scene built but not running is not the running game.
    engine::RefPtr<PuzzleGameScene> waiting(PuzzleGameScene::createWithBoard(nullptr));
    EXPECT_EQ(PlayedGame::running(), nullptr);
    GameScene* game = GameScene::createSceneWithoutTitle();
    director()->replaceScene(game);
    stepFrames(2);
    EXPECT_EQ(PlayedGame::running(), game);
    // Replaced by a scene without a game (the old scene goes): none again.
    director()->replaceScene(engine::Scene::create());
    stepFrames(2);
    EXPECT_EQ(PlayedGame::running(), nullptr);
}

TEST_F(PlayedGameContract, TheBoardOfAGameSceneShowsItsNumberThroughTheScene) {
    GameScene* game = GameScene::createSceneWithoutTitle();
    director()->replaceScene(game);
    stepFrames(2);
    GameLayer* board = game->getGameLayer();
    ASSERT_NE(board, nullptr);
    board->addScore(30);
    stepFrames(60);  // the count-up reaches the target
    EXPECT_EQ(game->getScore(), 30);
    EXPECT_EQ(game->getScoreLabel()->getString(), "30");
}

}  // namespace
