// Drawing only what changed shows, at every frame, exactly what drawing everything shows. The program runs
// scripted sequences with --check-damage: each frame is drawn both ways and compared pixel for pixel (the
// program exits with status 3 and names the frame when they differ). The visitor's flight is compared the
// same way in this process. A check that overlooks colour changes must be caught by the same comparison.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "screens/SplashScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "host/Offscreen.h"
#include "host/ProgramRun.h"
#include "modes/Whirley.h"

namespace hosttest {
namespace {

// A smaller frame than the phone's keeps the reference redraws cheap; the damage is found the same way.
constexpr const char* kScreen = "200x356";

std::string endlessScript() {
    std::ifstream in(std::string(PELLOMAR_SOURCE_DIR) + "/tests/host/scripts/endless_seed7.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Summary {
    long compared = -1, drawnInPart = -1, differing = -1;
};

// The counts of the check's last line.
Summary summaryOf(const std::string& err) {
    Summary summary;
    const std::regex line(R"((\d+) frames compared, (\d+) drawn in part, (\d+) differing)");
    for (std::sregex_iterator it(err.begin(), err.end(), line), end; it != end; ++it) {
        summary = {std::stol((*it)[1]), std::stol((*it)[2]), std::stol((*it)[3])};
    }
    return summary;
}

ProgramResult check(const std::string& what, const std::string& script, std::vector<std::string> start) {
    ScratchDir scratch;
    scratch.write("script.txt", script);
    std::vector<std::string> args = {"--headless", "--screen", kScreen, "--seed", "7", "--assets",
                                     std::string(PELLOMAR_SOURCE_DIR) + "/assets", "--data", scratch.file("data"),
                                     "--script", "script.txt", "--check-damage", what};
    args.insert(args.end(), start.begin(), start.end());
    return runPellomar(args, scratch.path());
}

struct Sequence {
    const char* name;
    const char* what;
    std::string script;
    std::vector<std::string> start;
};

const std::vector<Sequence>& sequences() {
    static const std::vector<Sequence> all = {
        {"Menus", "the splash fading to the mode selection, its settings overlay fading in, switches turned",
         "frames 260\ntap-node 3/#0\nframes 30\ntap-node 8/2/#0\nframes 5\ntap-node 8/2/#1\nframes 20\nquit\n", {}},
        {"IntoAGame", "a difficulty chosen, the fade into the game", "frames 60\ntap-node 3/#1\nframes 90\nquit\n",
         {"--start", "title", "--mode", "0"}},
        {"EndlessGame", "the scripted endless game: breaks, falls, the wall on the rope, the stamp, the results",
         endlessScript(), {"--start", "game", "--mode", "0", "--difficulty", "0"}},
        {"PauseOverlay", "the pause overlay fading in over a game", "frames 120\ntap-node 4/#0\nframes 40\nquit\n",
         {"--start", "game", "--mode", "0", "--difficulty", "1"}},
        {"TimeTrial", "the time trial: shots, then the results fading in",
         "frames 60\ntap 236 600\nframes 40\ntap 100 600\nframes 40\ntap 228 600\nframes 60\n"
         "end-game cleared 95.7\nframes 200\nquit\n",
         {"--start", "game", "--mode", "2", "--difficulty", "0"}},
    };
    return all;
}

class DamageProof : public ::testing::TestWithParam<size_t> {};

TEST_P(DamageProof, EveryFrameMatchesAWholeRedraw) {
    const Sequence& sequence = sequences()[GetParam()];
    SCOPED_TRACE(sequence.what);
    const ProgramResult run = check("all", sequence.script, sequence.start);
    EXPECT_EQ(run.status, 0) << run.err;
    const Summary summary = summaryOf(run.err);
    EXPECT_GT(summary.compared, 100);
    EXPECT_GT(summary.drawnInPart, 10) << "the sequence must draw frames in part, or it proves nothing";
    EXPECT_EQ(summary.differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, DamageProof, ::testing::Range<size_t>(0, sequences().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return sequences()[info.param].name; });

// The visitor comes after a minute of play that keeps the wall off the rope, more than a blind script manages:
// its flight is drawn here, with the game's own pictures, over a sky, both ways at every frame.
TEST(DamageProofVisitor, ItsFlightMatchesAWholeRedrawAtEveryFrame) {
    engine::Director* director = engine::Director::getInstance();
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance()->setAssetRoot(std::string(PELLOMAR_SOURCE_DIR) + "/assets");
    engine::FileUtils::getInstance()->setSearchPaths(SplashScene::searchPaths());
    director->setFrameSize(250, 445);
    director->setDesignResolutionSize(375, 667, engine::ResolutionPolicy::FixedWidth);
    director->setContentScaleFactor(2.f);
    for (const std::string& sheet : SplashScene::sheetTextures()) {
        engine::TextureCache::getInstance()->addImage(sheet);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SplashScene::frameListOf(sheet));
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(120, 190, 240, 255)));
    director->runWithScene(scene);
    director->mainLoop();
    std::srand(7);
    Whirley* visitor = Whirley::create();
    visitor->setPosition(187.f, 40.f);
    scene->addChild(visitor);
    visitor->startFly(40.f, 335.f, 0);

    const engine::Size visible = director->getVisibleSize();
    Offscreen drawn(250, 445, visible), whole(250, 445, visible);
    whole.renderer().setDamageTracking(false);
    int inPart = 0, differing = 0;
    for (int frame = 0; frame < 300; ++frame) {
        director->mainLoop();
        for (Offscreen* target : {&drawn, &whole}) {
            target->renderer().beginFrame();
            director->drawFrame(target->renderer());
            target->capture();
        }
        const long long redrawn = drawn.renderer().lastRedrawnPixels();
        if (redrawn > 0 && redrawn < 250 * 445) ++inPart;
        bool same = true;
        for (int y = 0; y < 445 && same; ++y) {
            for (int x = 0; x < 250 && same; ++x) same = drawn.pixel(x, y) == whole.pixel(x, y);
        }
        if (!same) ++differing;
    }
    EXPECT_GT(inPart, 150) << "the flight must be drawn in part, or it proves nothing";
    EXPECT_EQ(differing, 0);
    engine::Director::reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::current().drain();
}

TEST(DamageCheck, AMissedKindOfChangeIsCaught) {
    // The first break's fading pieces are colour changes only: overlooking them leaves stale pixels.
    const ProgramResult run = check("no-colour", "frames 30\ntap 236 600\nframes 100\nquit\n",
                                    {"--start", "game", "--mode", "0", "--difficulty", "0"});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("differs from a whole redraw in"), std::string::npos) << run.err;
    EXPECT_GT(summaryOf(run.err).differing, 0);
}

}  // namespace
}  // namespace hosttest
