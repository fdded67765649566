#pragma once
// Headless stomp-puzzle boards for the mode tests, on the endless fixture's pictures, sounds and host, with
// the stage furniture registered too. Stages are drawn as pictures (StageMaps.h) and written as map files
// into the test's asset root under the name the game looks for.

#include <string>
#include <vector>

#include "state/GameTypes.h"
#include "modes/PuzzleGameLayer.h"
#include "modes/support/EndlessFixture.h"
#include "modes/support/StageMaps.h"

class PuzzleGameScene;

// The puzzle board with its protected parts open to the tests.
class TestPuzzleLayer : public PuzzleGameLayer {
public:
    TestPuzzleLayer() = default;
    static TestPuzzleLayer* create() { return engine::createRef<TestPuzzleLayer>(); }
    using PuzzleGameLayer::dealKind;
    engine::Sprite* dinosaur() const { return sling().mama(); }
    bool touchesPaused() const;
    // Centre of a cell as the stage places it (`offsetRow`: the row's eggs carry the offset).
    engine::Vec2 cellCentre(int column, int row, bool offsetRow) const;
    float offsetOf(bool offsetRow) const;
    // The egg in the slingshot becomes `kind` and lands in that cell (as if it had flown there).
    BallSprite* landActiveAt(BallColor kind, int column, int row, bool offsetRow);
    // The egg in the slingshot starts flying from `from` along `direction` (as if just released there).
    BallSprite* launchFrom(engine::Vec2 from, engine::Vec2 direction);
    // The egg in the slingshot, put at `at`, ends its flight there (as the flight would when it lands).
    void snapActiveAt(engine::Vec2 at);
    // The egg at that cell, or null.
    BallSprite* at(int column, int row) const;
};

class PuzzleFixture : public EndlessFixture {
protected:
    void SetUp() override;

    // A screen of that many pixels (the device scale follows from it).
    void useScreen(float width, float height);
    // Writes the stage the game looks for at that difficulty and level.
    std::string writeStage(EndlessMode difficulty, int level, const StageSpec& stage);
    // The board of that stage on the test scene, started and, unless asked not to, through its intro.
    TestPuzzleLayer* makePuzzle(const StageSpec& stage, EndlessMode difficulty = EndlessMode::Easy, int level = 1,
                                bool skipIntro = true);
    // The scene of the current level around a test board, running and entered (its board started).
    PuzzleGameScene* runPuzzleScene();
    // Releases a shot at `target` and runs frames until it has landed (at most `maxFrames`); returns the
    // frames the flight took, or −1.
    int shootAndLand(engine::Vec2 target, int maxFrames = 240);
    static constexpr int kIntroFrames = 121;

    TestPuzzleLayer* puzzle_ = nullptr;
};
