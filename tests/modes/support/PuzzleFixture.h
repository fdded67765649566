#pragma once
// Headless stomp-puzzle boards for the mode tests, on the endless fixture's pictures, sounds and host, with
// the stage furniture registered too. Stages are drawn as pictures (StageMaps.h) and written as map files
// into the test's asset root under the name the game looks for.

#include <cmath>
#include <string>
#include <vector>

#include "board/BallSprite.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "state/GameTypes.h"
#include "modes/PuzzleGameLayer.h"
#include "modes/support/EndlessFixture.h"
#include "modes/support/StageMaps.h"

class PuzzleGameScene;

// A stage board (the puzzle's, or one built on it) with its protected parts open to the tests.
template <class Layer>
class StageTestLayer : public Layer {
public:
    using Layer::dealKind;
    engine::Sprite* dinosaur() const { return this->sling().mama(); }
    bool touchesPaused() const {
        return engine::Director::getInstance()->getEventDispatcher()->isPausedForTarget(
            const_cast<StageTestLayer*>(this));
    }
    // The offset of an offset row's eggs, as the stage gives them.
    float offsetOf(bool offsetRow) const {
        return offsetRow ? std::trunc(std::trunc(this->getCellSize().width) / 2.f) : 0.f;
    }
    // Centre of a cell as the stage places it (`offsetRow`: the row's eggs carry the offset).
    engine::Vec2 cellCentre(int column, int row, bool offsetRow) const {
        const engine::Size cell = this->getCellSize();
        return {this->getLeftEdge() + offsetOf(offsetRow) + (static_cast<float>(column) + 0.5f) * cell.width,
                static_cast<float>(row) * cell.height};
    }
    // The egg in the slingshot becomes `kind` and lands in that cell (as if it had flown there).
    BallSprite* landActiveAt(BallColor kind, int column, int row, bool offsetRow) {
        BallSprite* egg = this->getActiveBall();
        egg->setNewType(kind);
        egg->setPosition(cellCentre(column, row, offsetRow));
        egg->setAddition(offsetOf(offsetRow));
        egg->setMatrixIndex({static_cast<float>(column), static_cast<float>(row)});
        this->snapActiveBall();
        return egg;
    }
    // The egg in the slingshot starts flying from `from` along `direction` (as if just released there).
    BallSprite* launchFrom(engine::Vec2 from, engine::Vec2 direction) {
        BallSprite* shot = this->getActiveBall();
        shot->setPosition(from);
        shot->startMove(direction.normalized(), 0.f, 0.f);
        return shot;
    }
    // The egg in the slingshot, put at `at`, ends its flight there (as the flight would when it lands).
    void snapActiveAt(engine::Vec2 at) {
        this->getActiveBall()->setPosition(at);
        this->snapActiveBall();
    }
    // The egg at that cell, or null.
    BallSprite* at(int column, int row) const {
        for (BoardEgg* egg : this->core().list().eggs()) {
            if (egg->column() == column && egg->row() == row) return static_cast<BallSprite*>(egg);
        }
        return nullptr;
    }
};

class TestPuzzleLayer : public StageTestLayer<PuzzleGameLayer> {
public:
    TestPuzzleLayer() = default;
    static TestPuzzleLayer* create() { return engine::createRef<TestPuzzleLayer>(); }
};

class PuzzleFixture : public EndlessFixture {
protected:
    void SetUp() override;

    // A screen of that many pixels (the device scale follows from it).
    void useScreen(float width, float height);
    // Writes the stage the game looks for at that difficulty and level.
    std::string writeStage(EndlessMode difficulty, int level, const StageSketch& stage);
    // The board of that stage on the test scene, started and, unless asked not to, through its intro.
    TestPuzzleLayer* makePuzzle(const StageSketch& stage, EndlessMode difficulty = EndlessMode::Easy, int level = 1,
                                bool skipIntro = true);
    // The scene of the current level around a test board, running and entered (its board started).
    PuzzleGameScene* runPuzzleScene();
    // Releases a shot at `target` and runs frames until it has landed (at most `maxFrames`); returns the
    // frames the flight took, or −1.
    int shootAndLand(engine::Vec2 target, int maxFrames = 240);
    static constexpr int kIntroFrames = 121;

    TestPuzzleLayer* puzzle_ = nullptr;
};
