/*
 * Brings up a headless endless game for one test and takes it down again. SetUp seeds the
 * generator, installs the log sink, the audio recorder, a per-process asset root and the host
 * registry, then puts GameManager in a known state and registers the pictures. A test next calls
 * makeBoard, drives the board with shootAt and flyUntilLanded, and reads the results back through
 * the effect, host call and log queries. Those queries read recorders that exist only between
 * SetUp and TearDown, and flyUntilLanded needs the board_ that makeBoard stores.
 */
#include "engine/Random.h"
#include "modes/support/EndlessFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>
#include <cstdlib>

#include "app/SceneTargets.h"
#include "board/BallSprite.h"
#include "bridge/ServiceConfig.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "state/GameManager.h"
#include "support/BoardFixture.h"

bool TestGameLayer::touchesPaused() const {
    return engine::Director::getInstance()->getEventDispatcher()->isPausedForTarget(const_cast<TestGameLayer*>(this));
}

// Kinds 0 to 17 inclusive share one size, and the grid figures in the tests rest on it: changing
// 32 here moves the columns and rows they expect. The crack pictures are 9 × 4 = 36 names,
// Egg_crack_1_1.png to Egg_crack_9_4.png.
void EndlessFixture::addBoardFrames() {
    for (BallColor kind = 0; kind <= 17; ++kind) addFrame(ballPictureForKind(kind), 32, 32);
    for (int i = 1; i <= 9; ++i) {
        for (int k = 1; k <= 4; ++k) {
            char name[64];
            std::snprintf(name, sizeof name, "Egg_crack_%d_%d.png", i, k);
            addFrame(name, 16, 16);
        }
    }
    const std::vector<std::pair<std::string, engine::Size>> frames = {
        {"egg_1.png", {32, 32}},        {"egg_break_1.png", {32, 32}},   {"Slingshot.png", {60, 80}},
        {"rubber.png", {20, 6}},        {"hand_middle.png", {20, 20}},   {"hand_left.png", {20, 20}},
        {"hand_right.png", {20, 20}},   {"steggy.png", {60, 60}},        {"steggy_die.png", {60, 60}},
        {"steggy_alert.png", {20, 20}}, {"arrow_body.png", {10, 40}},    {"arrow_head.png", {16, 16}},
        {"rope.png", {375, 10}},        {"bottom_wall.png", {375, 60}},  {"eggpilesheet.png", {80, 40}},
        {"leftwall.png", {20, 200}},    {"rightwall.png", {20, 200}},    {"bg.png", {375, 667}},
        {"tanksheet_01.png", {60, 60}}, {"tanksheet_02.png", {60, 60}},  {"tanksheet_03.png", {60, 60}},
        {"tanksheet_die.png", {60, 60}}, {"tanksheet_alert.png", {20, 20}}, {"textballoons_02.png", {60, 40}},
        {"boom.png", {20, 20}},         {"bolt.png", {20, 60}},          {"foot.png", {200, 300}},
        {"whirley_ballon.png", {100, 40}}, {"whirley_alert.png", {40, 40}}, {"TextHUD.png", {90, 40}},
        {"bonus_05.png", {16, 16}},     {"bonus_02.png", {16, 16}},      {"bonus_03.png", {16, 16}},
        {"bonus_04.png", {16, 16}},
    };
    for (const auto& [name, size] : frames) addFrame(name, size.width, size.height);
    const std::vector<std::pair<const char*, int>> series = {
        {"tank_eye_%02d.png", 4}, {"tank_mouth_%02d.png", 4}, {"tank_sheet_tex_%02d.png", 6},
        {"spark_%02d.png", 3},    {"dynamite_%02d.png", 3},   {"Explosion_%d.png", 15},
        {"crack_star_%02d.png", 5}, {"child_dinosar_%d.png", 3}, {"bonus_view_%02d.png", 4},
        {"Whirley_%02d.png", 24},
    };
    // The number beside each format is its last index, counted from 1: "Whirley_%02d.png" with 24
    // registers Whirley_01.png to Whirley_24.png, while "Explosion_%d.png" has no leading zero.
    for (const auto& [format, count] : series) {
        for (int i = 1; i <= count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, format, i);
            addFrame(name, 16, 16);
        }
    }
}

void EndlessFixture::useTestFonts() {
    // The game's font names, all drawn with the system's DejaVu Sans.
    // Per process: tests run in parallel processes, each writes its own table and store.
    const std::string root = std::string(PELLOMAR_BINARY_DIR) + "/test-assets/modes-" + std::to_string(::getpid());
    std::filesystem::create_directories(root + "/fonts");
    std::ofstream aliases(root + "/fonts/aliases.txt");
    for (const char* name : {"CarterOne.ttf", "Oingo.ttf", "iCiel Brush Up.ttf", "PoetsenOne-Regular.ttf"}) {
        aliases << name << "\t/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n";
    }
    // Closing flushes the table to disk, so it is complete before the asset root points at it.
    aliases.close();
    engine::FileUtils::getInstance()->setAssetRoot(root);
    // A store of its own, fresh for each test.
    const std::string store = root + "/store";
    // Tests that run one after another in a process share its id and so this path; anything an
    // earlier one left here would be read as saved progress.
    std::filesystem::remove_all(store);
    std::filesystem::create_directories(store);
    engine::FileUtils::getInstance()->setWritablePath(store);
    // Comes after the writable path is set, so that the next store instance starts from the empty
    // folder.
    engine::KeyValueStore::resetInstance();
}

void EndlessFixture::SetUp() {
    test::HeadlessTestBase::SetUp();
    // A fixed seed makes the random draws repeat from run to run; a test that needs a certain draw
    // seeds again itself.
    engine::Random::shared().seed(7);
    SceneTargets::registerWithFlow();
    engine::setLogToStderr(false);
    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed. Each line is kept as "tag: text", the form logLines searches.
    logSink_ = engine::addLogSink([this](const std::string& tag, const std::string& text) {
        log_.push_back(tag + ": " + text);
    });
    engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudio>());
    useTestFonts();
    auto host = std::make_unique<engine::HostRegistry>();
    // The signature is part of the registration: "()V" takes nothing and returns nothing, while
    // "(Ljava/lang/String;I)V" below takes a string and an int.
    for (const char* method : {"vibrateSuperLight", "vibrateLight", "vibrateLightLong", "vibrateNormal"}) {
        host->add(ServiceConfig::kHostActivityClass, method, "()V",
                  [](const std::vector<engine::HostArg>&) { return engine::HostResult{}; });
    }
    host->add(ServiceConfig::kHostActivityClass, "submitLeaderBoard", "(Ljava/lang/String;I)V",
              [](const std::vector<engine::HostArg>&) { return engine::HostResult{}; });
    // Taken before the move, which leaves the local pointer empty. JavaHost owns the registry from
    // then on, and host_ only looks at it.
    host_ = host.get();
    engine::JavaHost::setBackend(std::move(host));
    // GameManager is shared by the tests of a process, so the values a board reads are set here
    // and not left to whatever ran before.
    GameManager* game = GameManager::getInstance();
    game->setGameMode(GameMode::Endless);
    game->setCurrentDifficulty(EndlessMode::Easy);
    game->setBestComboName(0);
    game->setBabiesHatched(0);
    game->setWhirleyWatched(0);
    addBoardFrames();
}

// The base goes down while the host and the log sink are still in place, so calls and lines made
// during that step still find them. host_ is not usable once the backend is replaced.
void EndlessFixture::TearDown() {
    board_ = nullptr;
    test::HeadlessTestBase::TearDown();
    engine::JavaHost::setBackend(nullptr);
    engine::KeyValueStore::resetInstance();
    // The root read back is the one useTestFonts set; the fonts, the stage files and the store all
    // lie below it.
    std::filesystem::remove_all(engine::FileUtils::getInstance()->getAssetRoot());
    engine::removeLogSink(logSink_);
    engine::setLogToStderr(true);
}

// The board joins the scene before onGameStart, and one frame runs so that tests meet it after its
// first pass.
TestGameLayer* EndlessFixture::makeBoard() {
    board_ = TestGameLayer::create();
    scene()->addChild(board_, 2, 2);
    board_->onGameStart();
    stepFrames(1);
    return board_;
}

void EndlessFixture::shootAt(engine::Vec2 target) {
    touch(engine::TouchPhase::Began, target);
    touch(engine::TouchPhase::Ended, target);
}

// Landing shows as a change of the active egg, so the shot must already be in the air when this is
// called. The old pointer is only compared, never followed, as the egg may be gone by then. A
// result of 1 means the change came in the first frame; −1 means that maxFrames passed without
// one.
int EndlessFixture::flyUntilLanded(int maxFrames) {
    BallSprite* flying = board_->getActiveBall();
    for (int frame = 1; frame <= maxFrames; ++frame) {
        stepFrames(1);
        if (board_->getActiveBall() != flying) return frame;
    }
    return -1;
}

engine::RecordingAudio& EndlessFixture::audio() { return *engine::AudioEngine::recording(); }

std::vector<std::string> EndlessFixture::effects() const {
    std::vector<std::string> names;
    for (const engine::AudioCall& call : engine::AudioEngine::recording()->callsOf("playEffect")) names.push_back(call.name);
    return names;
}

// Matches the whole name, so a file name that merely contains it does not count.
int EndlessFixture::countEffect(const std::string& name) const {
    int count = 0;
    for (const std::string& effect : effects()) count += effect == name ? 1 : 0;
    return count;
}

void EndlessFixture::clearAudio() { audio().clearCalls(); }

// Gives the method's name once per recorded call, so the size of the result is the number of
// calls; the arguments are not passed on.
std::vector<std::string> EndlessFixture::hostCalls(const std::string& method) const {
    std::vector<std::string> out;
    for (const engine::HostCall& call : host_->callsTo(method)) out.push_back(call.methodName);
    return out;
}

// The search covers the tag as well as the text, since both are in the stored line.
std::vector<std::string> EndlessFixture::logLines(const std::string& containing) const {
    std::vector<std::string> out;
    for (const std::string& line : log_) {
        if (line.find(containing) != std::string::npos) out.push_back(line);
    }
    return out;
}
