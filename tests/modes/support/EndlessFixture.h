#pragma once
// Headless endless boards for the mode tests: every picture the board uses registered as a size-only frame
// (eggs 32 × 32, so w = 36.8 and p = 33.12), the recording audio backend, a host that records vibrations and
// leaderboard submissions, and a seeded generator.

#include <string>
#include <vector>

#include "engine/HostRegistry.h"
#include "engine/RecordingAudio.h"
#include "modes/GameLayer.h"
#include "modes/support/PictureBoard.h"
#include "support/HeadlessTestBase.h"

// The endless board with its protected parts open to the tests.
class TestGameLayer : public PictureBoard<GameLayer> {
public:
    TestGameLayer() = default;
    static TestGameLayer* create() { return engine::createRef<TestGameLayer>(); }
    using GameLayer::launchVisitor;
    using GameLayer::shownScore;
    int shown() const { return shownScore(); }
    engine::Sprite* dinosaur() const { return sling().mama(); }
    engine::Sprite* badge() const { return landing().badge(); }
    bool wallRising() const { return isWallRising(); }
    bool touchesPaused() const;
    void setWallRising(bool rising) { landing().setWallRising(rising); }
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
