#pragma once
// Headless time-trial boards for the mode tests, on the endless fixture's pictures, sounds and host, with the
// frame and the "Cleared" text registered too.

#include <string>
#include <vector>

#include "modes/TimeTrialGameLayer.h"
#include "modes/support/EndlessFixture.h"
#include "state/GameTypes.h"

class TimeTrialGameScene;

// The time-trial board with its protected parts open to the tests.
class TestTimeTrialLayer : public PictureBoard<TimeTrialGameLayer> {
public:
    TestTimeTrialLayer() = default;
    static TestTimeTrialLayer* create() { return engine::createRef<TestTimeTrialLayer>(); }
    using BoardLayer::dealBonus;
    const std::vector<engine::Sprite*>& leftWalls() const { return scenery().leftWalls(); }
    const std::vector<engine::Sprite*>& rightWalls() const { return scenery().rightWalls(); }
    engine::Sprite* leftPile() const { return scenery().leftPile(); }
    engine::Sprite* rightPile() const { return scenery().rightPile(); }
    bool touchesPaused() const;
    // The egg in the slingshot starts flying from `from` along `direction` (as if just released there).
    BallSprite* launchFrom(engine::Vec2 from, engine::Vec2 direction);
};

class TimeTrialFixture : public EndlessFixture {
protected:
    void SetUp() override;

    // A screen of that many pixels (the device scale follows from it).
    void useScreen(float width, float height);
    // A board of that difficulty on the test scene, started.
    TestTimeTrialLayer* makeTrial(EndlessMode difficulty = EndlessMode::Easy);
    // The time-trial scene around a test board, running and entered (its board started).
    TimeTrialGameScene* runTrialScene(EndlessMode difficulty = EndlessMode::Easy);
    // Releases a shot at `target` and runs frames until it has landed (at most `maxFrames`); returns the
    // frames the flight took, or −1.
    int shootAndLand(engine::Vec2 target, int maxFrames = 240);
    // Labels of the results overlay's score tag that are shown.
    static std::vector<std::string> resultTexts(engine::Node* ending);

    TestTimeTrialLayer* trial_ = nullptr;
};
