#pragma once
// Headless fossil boards for the mode tests: the puzzle fixture's stages (StageMaps.h) written under the
// fossil names, with a "balls" list, an anchor ('@') and the fragment of the shared tileset over it.

#include "modes/FossilGameLayer.h"
#include "modes/support/PuzzleFixture.h"

class FossilGameScene;

class TestFossilLayer : public StageTestLayer<FossilGameLayer> {
public:
    TestFossilLayer() = default;
    static TestFossilLayer* create() { return engine::createRef<TestFossilLayer>(); }
    BallSprite* loadedCopy() const { return sling().loadedCopy(); }
    bool acceptsTouches() const { return acceptsInput(); }
};

class FossilFixture : public PuzzleFixture {
protected:
    void SetUp() override;

    // A stage with the anchor under the fragment (gid 19, "fossil_01_1.png") unless the sketch names another.
    static StageSketch fossilStage(std::vector<std::string> rows, std::string balls);
    // Writes "Fossil/Fosil_stage_NN.tmx" under the asset root.
    void writeFossilStage(int stage, const StageSketch& sketch);
    // The board of that stored stage and difficulty on the test scene, started and through its intro.
    TestFossilLayer* makeFossil(const StageSketch& sketch, EndlessMode difficulty = EndlessMode::Easy, int stage = 1,
                                bool skipIntro = true);
    // The fossil scene around a board of the stored stage, running and entered.
    FossilGameScene* runFossilScene(const StageSketch& sketch, EndlessMode difficulty = EndlessMode::Easy, int stage = 1);
    // Releases a shot at `target` and runs frames until it has landed; the frames it took, or −1.
    int shoot(engine::Vec2 target, int maxFrames = 240);

    TestFossilLayer* fossil_ = nullptr;
};
