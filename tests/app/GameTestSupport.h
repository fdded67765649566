#pragma once
// What the game's tests share: a fresh store in a scratch folder, a desktop host registry to watch the bridge,
// the recording audio backend, a clean director and the log lines, all put back after each test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/SceneTargets.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostRegistry.h"
#include "engine/JavaHost.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace gametest {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellomar-game-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Every log line as "tag: text", kept off stderr.
class LogLines {
public:
    LogLines() {
        engine::setLogToStderr(false);
        id_ = engine::addLogSink([this](const std::string& tag, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(tag + ": " + text);
        });
    }
    ~LogLines() {
        engine::removeLogSink(id_);
        engine::setLogToStderr(true);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Lines whose text (after the tag) is exactly `text`.
    size_t countExact(const std::string& text) const {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            const auto colon = line.find(": ");
            return colon != std::string::npos && line.substr(colon + 2) == text;
        }));
    }
    size_t countContaining(const std::string& text) const {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int id_ = 0;
};

// A test with an empty store, an empty desktop host, fresh audio and director, a settable clock and the log.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(folder_.path());
        engine::KeyValueStore::resetInstance();
        engine::JavaHost::setBackend(std::make_unique<engine::HostRegistry>());
        engine::AudioEngine::reset();
        engine::Platform::reset();
        engine::Director::reset();
        setClock(1'700'000'000);
        engine::Random::shared().seed(20241223);
        SceneTargets::registerWithFlow();
    }

    void TearDown() override {
        engine::Director::reset();
        engine::KeyValueStore::resetInstance();
        engine::JavaHost::setBackend(nullptr);
        engine::AudioEngine::reset();
        engine::Platform::reset();
        engine::Clock::setFake(nullptr);
    }

    engine::HostRegistry& host() { return static_cast<engine::HostRegistry&>(engine::JavaHost::backend()); }
    engine::KeyValueStore& store() { return *engine::KeyValueStore::getInstance(); }

    // Closes and reopens the store, as the next start of the game would.
    void restartStore() { engine::KeyValueStore::resetInstance(); }

    void setClock(std::time_t seconds) {
        now_ = seconds;
        engine::Clock::setFake([this] { return now_; });
    }
    void advanceClock(std::time_t seconds) { now_ += seconds; }
    std::time_t now() const { return now_; }

    const std::string& folder() const { return folder_.path(); }

    // Runs `scene` as the first scene and its first frame (dt = 0): every later frame lasts 1/60 s.
    void runFirstScene(engine::Scene* scene) {
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->mainLoop();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop();
    }
    engine::Scene* runningScene() const { return engine::Director::getInstance()->getRunningScene(); }

    LogLines log_;

private:
    ScratchFolder folder_;
    std::time_t now_ = 0;
};

}  // namespace gametest
