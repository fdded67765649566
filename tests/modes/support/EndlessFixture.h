#pragma once
// Headless endless boards for the mode tests: every picture the board uses registered as a size-only frame
// (eggs 32 × 32, so w = 36.8 and p = 33.12), the recording audio backend, a host that records vibrations and
// leaderboard submissions, and a seeded generator.

#include <string>
#include <vector>

#include "engine/HostRegistry.h"
#include "engine/RecordingAudio.h"
#include "modes/GameLayer.h"
#include "support/HeadlessTestBase.h"

// The endless board with its protected parts open to the tests.
class TestGameLayer : public GameLayer {
public:
    TestGameLayer() = default;
    static TestGameLayer* create() { return engine::createRef<TestGameLayer>(); }
    // Replaces the wall by a picture of rows (letters as in BoardFixture), top line at `topRow`, the wall
    // at its spawn height (row r at y = r × p). Returns the eggs in list order.
    std::vector<BallSprite*> loadPicture(int topRow, const std::vector<std::string>& picture);
    engine::Vec2 cellCentre(int column, int row) const;
    // The egg in the slingshot becomes `kind` and lands in that cell (as if it had flown there).
    BallSprite* landActiveAt(BallColor kind, int column, int row);
    // Moves every wall egg by `dy` and re-indexes them.
    void shiftWall(float dy);
    float ropeTop() const;
    using GameLayer::launchVisitor;
    using GameLayer::shownScore;
    int shown() const { return shownScore(); }
    engine::Sprite* dinosaur() const { return dinosaur_; }
    engine::Sprite* badge() const { return badge_; }
    bool wallRising() const { return wallRising_; }
    bool touchesPaused() const;
    void setWallRising(bool rising) { wallRising_ = rising; }
};

class EndlessFixture : public test::HeadlessTestBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the board's pictures (also the companion's, the visitor's, the HUD's).
    static void addBoardFrames();
    static void useTestFonts();

    // A board on the test scene, started (its frame pass runs).
    TestGameLayer* makeBoard();
    // Aims at `target` and releases there; runs the frames of both touches.
    void shootAt(engine::Vec2 target);
    // Runs frames until the active egg has landed (at most `maxFrames`); returns the frames run.
    int flyUntilLanded(int maxFrames = 240);

    engine::RecordingAudio& audio();
    // Effects played since the last clearAudio, in order.
    std::vector<std::string> effects() const;
    int countEffect(const std::string& name) const;
    void clearAudio();
    std::vector<std::string> hostCalls(const std::string& method) const;
    std::vector<std::string> logLines(const std::string& containing) const;

    TestGameLayer* board_ = nullptr;
    engine::HostRegistry* host_ = nullptr;
    std::vector<std::string> log_;
    int logSink_ = -1;
};
