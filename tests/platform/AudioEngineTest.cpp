// The audio facade over the recording backend: the track rules, the call record with frame numbers, volumes,
// effects, and the seams the desktop program wires (observer, path resolver, backend).

#include <gtest/gtest.h>

#include "MusicRules.h"
#include "engine/AudioEngine.h"
#include "engine/RecordingAudio.h"

namespace {

using engine::AudioCall;
using engine::AudioEngine;
using engine::MusicState;
using engine::RecordingAudio;
using platform_test::MusicStep;

// AudioEngine is static, so tracks, effects, volumes and hooks would pass from one test to the
// next; the reset on both sides keeps tests independent of their order. recording() dereferences
// the pointer without a check, so it may be used only while a recording backend is installed.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { AudioEngine::reset(); }
    void TearDown() override { AudioEngine::reset(); }
    RecordingAudio& recording() { return *AudioEngine::recording(); }
};

// Turns one step of a rule into the facade call it stands for. Both tracks loop, and the two stops
// differ only in the flag that asks for the track to be released, so a rule can tell them apart.
void run(MusicStep step) {
    switch (step) {
        case MusicStep::PlayA: AudioEngine::playBackgroundMusic("a", true); break;
        case MusicStep::PlayB: AudioEngine::playBackgroundMusic("b", true); break;
        case MusicStep::Pause: AudioEngine::pauseBackgroundMusic(); break;
        case MusicStep::Resume: AudioEngine::resumeBackgroundMusic(); break;
        case MusicStep::Stop: AudioEngine::stopBackgroundMusic(false); break;
        case MusicStep::StopAndRelease: AudioEngine::stopBackgroundMusic(true); break;
    }
}

TEST_F(AudioEngineTest, BackgroundTrackFollowsTheRules) {
    for (const auto& rule : platform_test::musicRules()) {
        SCOPED_TRACE(rule.name);
        // Each rule starts from a fresh engine: without this, trackStarts() would go on counting
        // from the rule before and the track it left would still be current.
        AudioEngine::reset();
        for (MusicStep step : rule.steps) run(step);
        EXPECT_EQ(AudioEngine::isBackgroundMusicPlaying(), rule.playing);
        EXPECT_EQ(recording().currentTrack(), rule.track);
        EXPECT_EQ(recording().trackStarts(), rule.starts);
    }
}

// Pausing keeps the track current with its loop flag, so it can be resumed; stopping with the
// release flag also unloads the file, which isMusicLoaded shows.
TEST_F(AudioEngineTest, PausedTrackIsPausedNotStopped) {
    AudioEngine::playBackgroundMusic("BGM_Game.mp3", true);
    AudioEngine::pauseBackgroundMusic();
    EXPECT_EQ(recording().musicState(), MusicState::Paused);
    EXPECT_TRUE(recording().currentTrackLoops());
    AudioEngine::stopBackgroundMusic(true);
    EXPECT_EQ(recording().musicState(), MusicState::Stopped);
    EXPECT_FALSE(recording().isMusicLoaded("BGM_Game.mp3"));
}

TEST_F(AudioEngineTest, EveryCallIsRecordedWithItsFrame) {
    uint64_t frame = 3;
    // The counter is asked again at each call and reads the local by reference, so assigning
    // `frame` is enough to move the clock: the calls made after `frame = 15` carry 15.
    AudioEngine::setFrameCounter([&] { return frame; });
    AudioEngine::preloadBackgroundMusic("BGM_Title.mp3");
    AudioEngine::playBackgroundMusic("BGM_Title.mp3", true);
    frame = 15;
    const unsigned int id = AudioEngine::playEffect("SE_Combo_1.mp3");
    AudioEngine::stopEffect(id);
    frame = 16;
    AudioEngine::setEffectsVolume(0.5f);
    // This query is a call like the others and makes the sixth record, so it belongs in the table
    // below; removing it would break the size check.
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());

    struct Expected {
        uint64_t frame;
        const char* operation;
        const char* name;
        float value;
    };
    // What `value` holds depends on the operation: 1 for music asked to loop, the effect's id for
    // stopEffect, the volume for setEffectsVolume, and 0 where there is nothing to tell. Calls
    // that name no file have an empty name. Installing the frame counter leaves no record.
    const Expected expected[] = {
        {3, "preloadBackgroundMusic", "BGM_Title.mp3", 0.0f},
        {3, "playBackgroundMusic", "BGM_Title.mp3", 1.0f},
        {15, "playEffect", "SE_Combo_1.mp3", 0.0f},
        {15, "stopEffect", "", static_cast<float>(id)},
        {16, "setEffectsVolume", "", 0.5f},
        {16, "isBackgroundMusicPlaying", "", 0.0f},
    };
    const auto& calls = recording().calls();
    // Must be an ASSERT: the loop runs over calls.size() and indexes `expected` with it, so a
    // surplus record would read past the table.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].frame, expected[i].frame);
        EXPECT_EQ(calls[i].operation, expected[i].operation);
        EXPECT_EQ(calls[i].name, expected[i].name);
        EXPECT_EQ(calls[i].value, expected[i].value);
    }
    ASSERT_EQ(recording().callsOf("playEffect").size(), 1u);
    EXPECT_EQ(recording().callsOf("playEffect")[0].frame, 15u);
}

// The observer gets the same calls in the same order as the recording, so a program can follow the
// audio without owning the backend.
TEST_F(AudioEngineTest, ObserverSeesWhatTheRecordingSees) {
    std::vector<AudioCall> observed;
    AudioEngine::setCallObserver([&](const AudioCall& call) { observed.push_back(call); });
    AudioEngine::playBackgroundMusic("BGM_Game.mp3", true);
    AudioEngine::pauseBackgroundMusic();
    AudioEngine::playEffect("SE_Shot.mp3");
    AudioEngine::stopAllEffects();
    ASSERT_EQ(observed.size(), recording().calls().size());
    for (size_t i = 0; i < observed.size(); ++i) {
        EXPECT_EQ(observed[i].operation, recording().calls()[i].operation);
        EXPECT_EQ(observed[i].name, recording().calls()[i].name);
    }
    AudioEngine::setCallObserver(nullptr);
    AudioEngine::stopAllEffects();
    // With the observer removed, the last stopAllEffects reaches the recording alone. Four calls
    // were observed, so the recording now holds five.
    EXPECT_EQ(observed.size() + 1, recording().calls().size());
}

TEST_F(AudioEngineTest, VolumesAreStoredClampedAndRecordedAsAsked) {
    struct Case {
        float asked;
        float stored;
    };
    for (const Case& c : {Case{0.9f, 0.9f}, Case{0.35f, 0.35f}, Case{0.0f, 0.0f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}}) {
        SCOPED_TRACE(c.asked);
        AudioEngine::setBackgroundMusicVolume(c.asked);
        AudioEngine::setEffectsVolume(c.asked);
        EXPECT_EQ(AudioEngine::getBackgroundMusicVolume(), c.stored);
        EXPECT_EQ(AudioEngine::getEffectsVolume(), c.stored);
        // back() is the newest record of this operation; the record grows through the whole loop,
        // so earlier cases are still in it.
        EXPECT_EQ(recording().callsOf("setEffectsVolume").back().value, c.asked);
    }
}

// Every play gets an id of its own, even when the same file is played twice, so one of two equal
// sounds can be stopped alone. The id is never 0 here.
TEST_F(AudioEngineTest, EffectsGetIdsAndStop) {
    const unsigned int shot = AudioEngine::playEffect("SE_Shot.mp3");
    const unsigned int siren = AudioEngine::playEffect("SE_Whirleysiren.mp3", true, 1.5f, -0.5f, 0.25f);
    const unsigned int again = AudioEngine::playEffect("SE_Shot.mp3");
    EXPECT_NE(shot, 0u);
    EXPECT_NE(shot, siren);
    EXPECT_NE(shot, again);
    ASSERT_EQ(recording().activeEffects().size(), 3u);
    const auto effects = recording().activeEffects();
    // Index 1 is the second effect started, since the list keeps the order of the play calls. The
    // arguments after the name are loop, pitch, pan and gain, and each has a different value here
    // so that a swap would show.
    EXPECT_EQ(effects[1].name, "SE_Whirleysiren.mp3");
    EXPECT_TRUE(effects[1].loop);
    EXPECT_EQ(effects[1].pitch, 1.5f);
    EXPECT_EQ(effects[1].pan, -0.5f);
    EXPECT_EQ(effects[1].gain, 0.25f);

    // Taking out the middle one checks that removal goes by id and closes the gap: the list goes
    // from shot, siren, again to shot, again.
    AudioEngine::stopEffect(siren);
    ASSERT_EQ(recording().activeEffects().size(), 2u);
    EXPECT_EQ(recording().activeEffects()[0].id, shot);
    EXPECT_EQ(recording().activeEffects()[1].id, again);
    AudioEngine::stopAllEffects();
    EXPECT_TRUE(recording().activeEffects().empty());
}

// Music and effects are preloaded into separate lists, and unloading an effect takes it out again.
// None of this may start a track, which the last check covers.
TEST_F(AudioEngineTest, PreloadsAreKept) {
    AudioEngine::preloadBackgroundMusic("BGM_Title.mp3");
    for (const char* name : {"SE_BreakEgg.mp3", "SE_Button_1.mp3", "SE_Explosion.mp3", "SE_Shot.mp3"})
        AudioEngine::preloadEffect(name);
    EXPECT_TRUE(recording().isMusicLoaded("BGM_Title.mp3"));
    EXPECT_TRUE(recording().isEffectPreloaded("SE_Explosion.mp3"));
    AudioEngine::unloadEffect("SE_Explosion.mp3");
    EXPECT_FALSE(recording().isEffectPreloaded("SE_Explosion.mp3"));
    EXPECT_EQ(recording().musicState(), MusicState::Stopped);  // preloading plays nothing
}

// The recording keeps the names as the game wrote them; only backends that open files resolve paths.
TEST_F(AudioEngineTest, ResolverTurnsNamesIntoPathsWithTheNameAsFallback) {
    // An empty path is the resolver's way to say that it does not know the name. resolvePath then
    // gives back the name itself, so a backend always has something to try.
    AudioEngine::setPathResolver([](const std::string& name) -> std::string {
        return name == "missing.mp3" ? "" : "/assets/sounds/" + name;
    });
    EXPECT_EQ(AudioEngine::resolvePath("SE_Shot.mp3"), "/assets/sounds/SE_Shot.mp3");
    EXPECT_EQ(AudioEngine::resolvePath("missing.mp3"), "missing.mp3");
    AudioEngine::playBackgroundMusic("BGM_Game.mp3", true);
    EXPECT_EQ(recording().currentTrack(), "BGM_Game.mp3");
    EXPECT_EQ(recording().calls().back().name, "BGM_Game.mp3");
}

// A recording backend that counts its own destruction. The count is held by reference, so the int
// must outlive the backend; in the test below the backend is replaced before the local goes out of
// scope.
class CountingBackend : public RecordingAudio {
public:
    explicit CountingBackend(int& destroyed) : destroyed_(destroyed) {}
    ~CountingBackend() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST_F(AudioEngineTest, InstallingABackendReplacesTheOldOne) {
    int destroyed = 0;
    AudioEngine::setBackend(std::make_unique<CountingBackend>(destroyed));
    AudioEngine::playBackgroundMusic("a", true);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    // Null does not leave the engine without a backend: it destroys the installed one, so the
    // count becomes 1, and puts a new recording in its place. The track "a" is forgotten with the
    // old one.
    AudioEngine::setBackend(nullptr);
    EXPECT_EQ(destroyed, 1);
    ASSERT_NE(AudioEngine::recording(), nullptr);
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());  // a fresh recording backend
}

}  // namespace
