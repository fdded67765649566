// The SDL_mixer backend on SDL's dummy audio driver: real decoding and mixing, no sound card.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "LogCapture.h"
#include "MusicRules.h"
#include "SoundFiles.h"
#include "engine/AudioEngine.h"
#include "engine/SdlMixerAudio.h"

namespace {

using engine::AudioEngine;
using engine::SdlMixerAudio;
using platform_test::fixturePath;
using platform_test::LogCapture;
using platform_test::MusicStep;
using platform_test::TempFolder;

// Opens a real SdlMixerAudio for each test, with a path resolver that finds both generated and
// committed sounds. Tests call the backend directly and look at SDL_mixer's own channels where the
// backend's answers aren't enough.
class SdlMixerAudioTest : public ::testing::Test {
protected:
    // SDL reads this variable when its audio starts, so it has to be set before the first open;
    // the last argument replaces a value already in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void SetUp() override {
        AudioEngine::reset();
        // At 22050 samples a second this one lasts 0.1 s and long.wav a full second. Tests that
        // need a sound to be still playing when they check it start it looped.
        platform_test::writeToneWav(folder_ / "beep.wav", 2205);
        platform_test::writeToneWav(folder_ / "long.wav", 22050);
        // Bare names resolve into the fixture folder or the temporary one, the way the game's names do.
        AudioEngine::setPathResolver([this](const std::string& name) -> std::string {
            // The temporary folder is searched first, so a generated file hides a fixture of the
            // same name.
            if (std::filesystem::exists(folder_ / name)) return (folder_ / name).string();
            if (std::filesystem::exists(fixturePath(name))) return fixturePath(name).string();
            return "";
        });
        audio_ = SdlMixerAudio::open();
        ASSERT_NE(audio_, nullptr) << "the dummy audio driver must open";
    }

    void TearDown() override {
        // The backend goes before the facade is reset. After the facade test audio_ is already
        // empty, and this does nothing.
        audio_.reset();
        AudioEngine::reset();
    }

    TempFolder folder_;
    std::unique_ptr<SdlMixerAudio> audio_;
};

TEST_F(SdlMixerAudioTest, DecodesTheGamesFormats) {
    EXPECT_TRUE(Mix_HasMusicDecoder("MP3")) << "the game's music and effects are MP3";
    EXPECT_TRUE(Mix_HasChunkDecoder("MP3"));
    // Every format goes through both paths, as background music and as an effect, because
    // SDL_mixer decodes the two with separate decoders.
    for (const char* name : {"tone.mp3", "tone.ogg", "long.wav"}) {
        SCOPED_TRACE(name);
        audio_->playBackgroundMusic(name, true);
        EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
        const unsigned int id = audio_->playEffect(name, true, 1.0f, 0.0f, 1.0f);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(audio_->isEffectPlaying(id));
        audio_->stopAllEffects();
    }
}

TEST_F(SdlMixerAudioTest, BackgroundTrackFollowsTheRules) {
    for (const auto& rule : platform_test::musicRules()) {
        SCOPED_TRACE(rule.name);
        // One backend serves all the rules, so each script must begin stopped with nothing left
        // from the one before; otherwise "resume with nothing paused" could find a paused track.
        audio_->stopBackgroundMusic(true);
        for (MusicStep step : rule.steps) {
            switch (step) {
                case MusicStep::PlayA: audio_->playBackgroundMusic("tone.ogg", true); break;
                case MusicStep::PlayB: audio_->playBackgroundMusic("tone.mp3", true); break;
                case MusicStep::Pause: audio_->pauseBackgroundMusic(); break;
                case MusicStep::Resume: audio_->resumeBackgroundMusic(); break;
                case MusicStep::Stop: audio_->stopBackgroundMusic(false); break;
                case MusicStep::StopAndRelease: audio_->stopBackgroundMusic(true); break;
            }
        }
        // Only the playing state is compared here; the rule's track and start count are not
        // checked in this test.
        EXPECT_EQ(audio_->isBackgroundMusicPlaying(), rule.playing);
    }
}

TEST_F(SdlMixerAudioTest, MissingFileIsANoOpLoggedOncePerName) {
    LogCapture log;
    // A track is started first so that the last check can tell whether a missing file disturbs it.
    audio_->playBackgroundMusic("long.wav", true);
    audio_->playBackgroundMusic("SE_Nothing.mp3", true);
    audio_->preloadBackgroundMusic("SE_Nothing.mp3");
    EXPECT_EQ(audio_->playEffect("SE_Nothing.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
    audio_->preloadEffect("SE_Nothing.mp3");
    audio_->playEffect("SE_Other.mp3", false, 1.0f, 0.0f, 1.0f);
    // Four calls used this name, playing and preloading it both as music and as an effect, so the
    // single line shows that all four share one record of names already reported.
    EXPECT_EQ(log.count("SE_Nothing.mp3"), 1u);
    EXPECT_EQ(log.count("SE_Other.mp3"), 1u);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying()) << "a missing track leaves the current one alone";
}

TEST_F(SdlMixerAudioTest, StopEffectStopsOnlyThatOne) {
    const unsigned int first = audio_->playEffect("beep.wav", true, 1.0f, 0.0f, 1.0f);
    const unsigned int second = audio_->playEffect("beep.wav", true, 1.0f, -1.0f, 0.5f);
    const unsigned int pitched = audio_->playEffect("beep.wav", true, 2.0f, 1.0f, 1.0f);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    ASSERT_NE(pitched, 0u);
    // Three effects play but only two chunks are cached: the first two differ just in their last
    // two arguments and share one, while pitch 2 needs its own resampled copy.
    EXPECT_EQ(audio_->cachedEffectCount(), 2u) << "the plain chunk and its pitched copy";
    audio_->stopEffect(second);
    EXPECT_TRUE(audio_->isEffectPlaying(first));
    EXPECT_FALSE(audio_->isEffectPlaying(second));
    EXPECT_TRUE(audio_->isEffectPlaying(pitched));
    audio_->stopAllEffects();
    EXPECT_FALSE(audio_->isEffectPlaying(first));
    EXPECT_FALSE(audio_->isEffectPlaying(pitched));
}

TEST_F(SdlMixerAudioTest, PitchResamplesTheEffect) {
    ASSERT_NE(audio_->playEffect("long.wav", true, 2.0f, 0.0f, 1.0f), 0u);
    ASSERT_NE(audio_->playEffect("long.wav", true, 1.0f, 0.0f, 1.0f), 0u);
    std::vector<Uint32> lengths;
    // Passing -1 returns the number of channels without changing it. The chunk lengths are read
    // from SDL_mixer itself, since the backend's calls used here don't report them.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel)) lengths.push_back(Mix_GetChunk(channel)->alen);
    ASSERT_EQ(lengths.size(), 2u);
    // Sorting the pair avoids relying on which channel each effect was given. The names refer into
    // lengths, which must stay unchanged while they are used.
    const auto [shorter, longer] = std::minmax(lengths[0], lengths[1]);
    EXPECT_NEAR(static_cast<double>(shorter) / longer, 0.5, 0.01) << "twice the pitch, half the length";
}

TEST_F(SdlMixerAudioTest, EffectsVolumeReachesPlayingEffectsWithTheirGain) {
    audio_->setEffectsVolume(0.5f);
    const unsigned int full = audio_->playEffect("beep.wav", true, 1.0f, 0.0f, 1.0f);
    const unsigned int quiet = audio_->playEffect("beep.wav", true, 1.0f, 0.0f, 0.5f);
    std::vector<int> volumes;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel)) volumes.push_back(Mix_Volume(channel, -1));
    // SDL_mixer's full volume is 128, so 128 x 0.5 x 1.0 = 64 and 128 x 0.5 x 0.5 = 32. The order
    // expects the first effect on the lower channel.
    EXPECT_EQ(volumes, (std::vector<int>{64, 32}));

    audio_->setEffectsVolume(1.0f);
    volumes.clear();
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel)) volumes.push_back(Mix_Volume(channel, -1));
    // Neither effect was restarted, yet both follow the new volume and keep their own gain: 128 x
    // 1.0 and 128 x 0.5.
    EXPECT_EQ(volumes, (std::vector<int>{128, 64}));
    EXPECT_TRUE(audio_->isEffectPlaying(full));
    EXPECT_TRUE(audio_->isEffectPlaying(quiet));
}

TEST_F(SdlMixerAudioTest, MusicVolumeIsApplied) {
    audio_->playBackgroundMusic("tone.ogg", true);
    audio_->setBackgroundMusicVolume(0.25f);
    // A quarter of 128 is 32; -1 only reads the volume.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    EXPECT_EQ(audio_->getBackgroundMusicVolume(), 0.25f);
    audio_->playBackgroundMusic("tone.mp3", true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32) << "a new track keeps the volume";
}

TEST_F(SdlMixerAudioTest, MusicCacheStaysSmallAndKeepsThePlayingTrack) {
    // The playing track is the oldest entry when the eight preloads arrive, so evicting purely by
    // age would pick it, and freeing music that is playing stops it.
    audio_->playBackgroundMusic("long.wav", true);
    for (int i = 0; i < 8; ++i) {
        const std::string name = "track" + std::to_string(i) + ".wav";
        platform_test::writeToneWav(folder_ / name, 2205);
        audio_->preloadBackgroundMusic(name);
    }
    EXPECT_LE(audio_->cachedMusicCount(), SdlMixerAudio::kMusicCacheSize);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    const size_t before = audio_->cachedMusicCount();
    audio_->stopBackgroundMusic(true);
    // A drop of exactly one shows that the track was still cached and that the other entries are
    // left alone.
    EXPECT_EQ(audio_->cachedMusicCount(), before - 1) << "stop and release frees the track";
}

TEST_F(SdlMixerAudioTest, ManyEffectsAtOnce) {
    std::vector<unsigned int> ids;
    // SDL_mixer starts with 8 channels, so 40 looped effects need more to be allocated. Checking
    // only after the last one has started shows that no earlier effect was cut off to make room.
    for (int i = 0; i < 40; ++i) ids.push_back(audio_->playEffect("beep.wav", true, 1.0f, 0.0f, 1.0f));
    for (unsigned int id : ids) EXPECT_TRUE(audio_->isEffectPlaying(id)) << id;
}

// Through the facade, as the desktop program installs it.
TEST_F(SdlMixerAudioTest, FacadeForwardsToTheInstalledBackend) {
    // setBackend takes ownership, so this pointer is valid only until the backend is replaced by
    // nullptr below.
    SdlMixerAudio* raw = audio_.get();
    AudioEngine::setBackend(std::move(audio_));
    EXPECT_EQ(AudioEngine::recording(), nullptr);
    AudioEngine::playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(raw->isBackgroundMusicPlaying());
    AudioEngine::pauseBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::resumeBackgroundMusic();
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::setBackend(nullptr);  // closes the device
    // With no backend installed the facade has its recording one again; it was null while the
    // SDL_mixer backend was in place.
    EXPECT_NE(AudioEngine::recording(), nullptr);
}

}  // namespace
