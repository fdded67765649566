/*
 * Builds a closed world around each screen test, takes it down again, and gives the tests their
 * means to drive and read the screens. SetUp makes a scratch folder, points files and the store at
 * it, puts recording or fake backends behind host, audio, URLs and clock, and only then prepares
 * the game's singletons, which outlive a single test. A test then opens a scene, sends taps and
 * steps frames by hand. Events, sounds and opened pages are read back from what the backends
 * recorded.
 */
#include "screens/ScreenFixture.h"

#include <fstream>

#include "app/GameApp.h"
#include "app/SceneTargets.h"
#include "bridge/ServiceConfig.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/JavaHost.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "services/FireBaseManager.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"

namespace screentest {

namespace {

// Both game fonts map to this one file, so text measured in a test has this font's widths, not
// those of the named fonts.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The menu pictures at their sizes in design points.
struct FrameSize {
    const char* name;
    float width, height;
};
constexpr FrameSize kMenuFrames[] = {
    {"title_bg_new.png", 375, 850},      {"title_bottom.png", 375, 150},     {"btn_size.png", 70, 68},
    {"btn_Endless.png", 300, 68},        {"btn_stompPuzzle.png", 300, 68},   {"btn_Foscil.png", 300, 68},
    {"btn_Timetrial.png", 300, 68},      {"btn_easy.png", 300, 68},          {"btn_normal.png", 300, 68},
    {"btn_hard.png", 300, 68},           {"btn_Strategic.png", 300, 68},     {"btnPanic.png", 300, 68},
    {"btn_Settings.png", 40, 40},        {"turchy.png", 85, 85},             {"select_back.png", 80, 35},
    {"popup_frame.png", 240, 260},       {"setting_long_btn.png", 150, 32},  {"setting_short_btn.png", 70, 30},
    {"setting_slider_bar.png", 110, 10}, {"setting_slider_thump.png", 20, 20}, {"ending_turchy.png", 90, 100},
    {"ending_gameover_text.png", 200, 50}, {"ending_long_btn.png", 170, 32}, {"ending_short_btn.png", 65, 30},
    {"text_Cleared.png", 200, 50},
};

// Looks at direct children only and stops at the first Label; a node without one gives an empty
// text.
std::string labelText(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    }
    return {};
}

// Adds a node before its children, which gives findAll its tree order. Names are compared exactly,
// so a subclass that reports its own name is not found under its base's.
void collect(engine::Node* node, const std::string& className, std::vector<engine::Node*>& out) {
    if (className == node->getClassName()) out.push_back(node);
    for (engine::Node* child : node->getChildren()) collect(child, className, out);
}

}  // namespace

void ScreenTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellomar-screens-XXXXXX").string();
    // mkdtemp fills in the X's in the string's own buffer and creates the folder, so runs side by
    // side do not share files.
    folder_ = mkdtemp(pattern.data());
    engine::setLogToStderr(false);
    SceneTargets::registerWithFlow();
    engine::FileUtils::getInstance()->setAssetRoot(folder_.string());
    engine::FileUtils::getInstance()->setWritablePath(folder_.string());
    writeFontAliases();
    // The writable path has to point at the scratch folder by now, so that the store opens there
    // and finds nothing from an earlier test.
    engine::KeyValueStore::resetInstance();
    // host() casts whatever backend is set, so the registry must be in place before the methods
    // are added to it.
    engine::JavaHost::setBackend(std::make_unique<engine::HostRegistry>());
    registerHostMethods();
    engine::AudioEngine::reset();
    engine::Platform::reset();
    engine::Platform::setURLObserver([this](const engine::OpenedURL& opened) { urls_.push_back(opened.url); });
    test::HeadlessTestBase::SetUp();
    // After the director's reset, which puts the real clock back.
    engine::Clock::setFake([this] { return now_; });
    addMenuFrames();

    GameManager* game = GameManager::getInstance();
    game->setGameMode(GameMode::Endless);
    game->setCurrentDifficulty(EndlessMode::Easy);
    game->setCurrentScore(0);
    game->setCurrentLevel(1);
    game->resetEndingParameters();
    SoundManager::getInstance()->init();
    SystemHelper::FireBaseManager::getInstance()->init();
}

void ScreenTest::TearDown() {
    test::HeadlessTestBase::TearDown();
    engine::KeyValueStore::resetInstance();
    engine::JavaHost::setBackend(nullptr);
    engine::AudioEngine::reset();
    engine::Platform::reset();
    // The fake clock captured this fixture, so it has to go before the fixture does.
    engine::Clock::setFake(nullptr);
    std::error_code ignored;
    // The error_code overload keeps a failed delete from throwing out of the teardown.
    std::filesystem::remove_all(folder_, ignored);
    engine::setLogToStderr(true);
}

void ScreenTest::writeFontAliases() {
    std::filesystem::create_directories(folder_ / "fonts");
    // Each line holds a font name, a tab and a path. The temporary stream closes at the end of the
    // statement, so the file is complete before a font is looked up.
    std::ofstream(folder_ / "fonts" / "aliases.txt") << "PoetsenOne-Regular.ttf\t" << kSystemFont
                                                      << "\niCiel Brush Up.ttf\t" << kSystemFont << "\n";
}

void ScreenTest::registerHostMethods() {
    const char* activity = ServiceConfig::kHostActivityClass;
    auto nothing = [](const std::vector<engine::HostArg>&) { return engine::HostResult{}; };
    auto noAd = [](const std::vector<engine::HostArg>&) { return engine::HostResult{false}; };
    host().add(activity, "LogFireBaseEvent", "(Ljava/lang/String;)V", nothing);
    host().add(activity, "ShowLeaderBoard", "()V", nothing);
    host().add(activity, "vibrateNormal", "()V", nothing);
    host().add(activity, "showAdmobInter", "()Z", noAd);
    host().add(activity, "showUnityVideo", "()Z", noAd);
}

void ScreenTest::addMenuFrames() {
    for (const FrameSize& frame : kMenuFrames) addFrame(frame.name, frame.width, frame.height);
}

void ScreenTest::useFrame(float width, float height) {
    director()->setFrameSize(width, height);
    GameApp::applyResolution(width, height);
}

void ScreenTest::start(engine::Scene* scene) {
    director()->replaceScene(scene);
    stepFrames(1);
}

engine::Scene* ScreenTest::running() const {
    engine::Scene* scene = director()->getRunningScene();
    // During a fade the director's running scene is the fade itself, so the incoming scene is
    // taken out of it. A null scene fails the cast and is returned as null.
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene)) return fade->getInScene();
    return scene;
}

std::string ScreenTest::runningClass() const {
    engine::Scene* scene = running();
    if (scene == nullptr) return "none";
    return scene->getClassName();
}

int ScreenTest::finishTransition(int limit) {
    int frames = 0;
    // Tests before it steps, so the result is 0 when no fade runs. The default limit of 600 frames
    // is 10 s at 60 frames per second: a stuck fade ends in a wrong count instead of a hanging
    // run.
    while (director()->isInTransition() && frames < limit) {
        stepFrames(1);
        ++frames;
    }
    return frames;
}

void ScreenTest::tapNode(const engine::Node* node) {
    // ASSERT leaves only this function; the calling test goes on without the tap, with the failure
    // recorded.
    ASSERT_NE(node, nullptr);
    tap(node->convertToWorldSpaceAR(engine::Vec2()));
}

void ScreenTest::doubleTapNode(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Vec2 at = node->convertToWorldSpaceAR(engine::Vec2());
    // All four touches are queued before the one frame below runs, so no frame lies between the
    // first tap and the second.
    for (int i = 0; i < 2; ++i) {
        director()->queueTouch(engine::TouchPhase::Began, 0, at);
        director()->queueTouch(engine::TouchPhase::Ended, 0, at);
    }
    stepFrames(1);
}

engine::HostRegistry& ScreenTest::host() const {
    return static_cast<engine::HostRegistry&>(engine::JavaHost::backend());
}

engine::RecordingAudio& ScreenTest::audio() const { return *engine::AudioEngine::recording(); }

std::vector<std::string> ScreenTest::events() const {
    std::vector<std::string> names;
    for (const engine::HostCall& call : host().callsTo("LogFireBaseEvent")) {
        // std::get throws if the first argument is not a string; the signature registered for this
        // method has exactly one, a string.
        if (!call.args.empty()) names.push_back(std::get<std::string>(call.args.front()));
    }
    return names;
}

// Drops every recorded host call, not just the events, so hostCalls counts from 0 again too. Audio
// calls are kept apart and stay.
void ScreenTest::clearEvents() { host().clearCalls(); }

size_t ScreenTest::hostCalls(const std::string& method) const { return host().callsTo(method).size(); }

std::vector<std::string> ScreenTest::effectsPlayed() const {
    std::vector<std::string> names;
    for (const engine::AudioCall& call : audio().callsOf("playEffect")) names.push_back(call.name);
    return names;
}

void ScreenTest::restartGame() {
    // The store is reset first because init rereads the volumes from it. GameManager is left alone
    // and keeps its values in memory.
    engine::KeyValueStore::resetInstance();
    SoundManager::getInstance()->init();
}

engine::MenuItem* ScreenTest::findButton(engine::Node* root, const std::string& text) {
    if (root == nullptr) return nullptr;
    if (auto* item = dynamic_cast<engine::MenuItem*>(root)) {
        if (labelText(item) == text) return item;
        if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item)) {
            // A toggle's text sits on the item it currently shows, but the toggle is returned, as
            // the menu item that stands in the menu.
            if (engine::MenuItem* shown = toggle->getSelectedItem(); shown && labelText(shown) == text) return toggle;
        }
    }
    for (engine::Node* child : root->getChildren()) {
        if (engine::MenuItem* found = findButton(child, text)) return found;
    }
    return nullptr;
}

std::vector<engine::Node*> ScreenTest::findAll(engine::Node* root, const std::string& className) {
    std::vector<engine::Node*> found;
    if (root != nullptr) collect(root, className, found);
    return found;
}

}  // namespace screentest
