#pragma once
// The fixture of the screen tests: a headless director on a 750 x 1334 frame (or any other), an empty store
// in a scratch folder, a desktop host that records every call, the recording audio backend, a settable clock,
// the menu sheets as size-only frames and the two fonts mapped to a system font.
//
// Screens are started the way the game starts them: `start(scene)` runs it as the first scene, and the scene
// flow replaces it with fades that the test steps through frame by frame.

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/HostRegistry.h"
#include "engine/MenuItem.h"
#include "engine/RecordingAudio.h"
#include "support/HeadlessTestBase.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace screentest {

class ScreenTest : public test::HeadlessTestBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the frame (pixels) and the design resolution as the game does on start-up.
    void useFrame(float width, float height);
    // Runs `scene` at once (no fade) and its first frame.
    void start(engine::Scene* scene);

    engine::Scene* running() const;
    // The class of the running scene; during a fade the incoming one.
    std::string runningClass() const;
    // Steps until no fade is running; returns the frames it took (at most `limit`).
    int finishTransition(int limit = 600);

    // A tap on the centre of the node as it is on screen.
    void tapNode(const engine::Node* node);
    // Two taps on the node within the same frame, as a quick double tap delivers them.
    void doubleTapNode(const engine::Node* node);

    // The analytics events sent to the host, in order.
    std::vector<std::string> events() const;
    void clearEvents();
    // How many times the host's method was called.
    size_t hostCalls(const std::string& method) const;
    engine::HostRegistry& host() const;
    engine::RecordingAudio& audio() const;
    // The effects played through the facade, in order.
    std::vector<std::string> effectsPlayed() const;
    const std::vector<std::string>& openedUrls() const { return urls_; }

    void setClock(std::time_t seconds) { now_ = seconds; }
    void advanceClock(std::time_t seconds) { now_ += seconds; }
    std::time_t now() const { return now_; }

    // Closes and reopens the store and rereads the volumes, as the next start of the game does.
    void restartGame();

    // The first menu item under `root` whose label (a Label child) reads `text`; null when none does.
    static engine::MenuItem* findButton(engine::Node* root, const std::string& text);
    // Every node under `root` (root included) of that class name, in tree order.
    static std::vector<engine::Node*> findAll(engine::Node* root, const std::string& className);

private:
    void registerHostMethods();
    void writeFontAliases();
    static void addMenuFrames();

    std::filesystem::path folder_;
    std::time_t now_ = 1'700'000'000;
    std::vector<std::string> urls_;
};

// Frames to run for a span of seconds at 60 frames per second.
constexpr int framesFor(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

}  // namespace screentest
