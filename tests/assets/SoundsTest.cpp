// All 35 sounds decode with the mixer the game plays them with, run for their proper length, and sit at an even
// loudness.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Manifest.h"

namespace {

const std::vector<std::string>& effectNames() {
    static const std::vector<std::string> names = {
        "SE_Button_1.mp3",        "SE_Button.mp3",          "SE_Shot.mp3",           "SE_BreakEgg.mp3",
        "SE_Explosion.mp3",       "SE_Explode.mp3",         "SE_Break.mp3",          "SE_Thunderbolt.mp3",
        "SE_MoveUp.mp3",          "SE_Warning.mp3",         "SE_Footfallrumble.mp3", "SE_Footfall.mp3",
        "SE_Charge.mp3",          "SE_FireInTheHole.mp3",   "SE_Kaboom.mp3",         "SE_BlastIt.mp3",
        "SE_Xwhirleyscoming1.mp3", "SE_Whirleysiren.mp3",   "SE_WhirleyHit.mp3",     "SE_mama1.mp3",
        "SE_mama2.mp3",           "SE_Combo_1.mp3",         "SE_Combo_2_Super.mp3",  "SE_ComBo_3_Cmbrian.mp3",
        "SE_Combo_4_Triassic.mp3", "SE_Combo_5_Cretaceous.mp3", "SE_Combo_6_Jurassic.mp3", "SE_Combo_7_Dynamite.mp3",
        "SE_Inchypop.mp3",        "SE_Chime.mp3",           "SE_StageClear.mp3",     "SE_TimesRunningOut.mp3",
        "SE_Gameover.mp3"};
    return names;
}

class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ready_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        Mix_Init(MIX_INIT_MP3);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    static std::string path(const std::string& name) { return (manifest::assetRoot() / "sounds" / name).string(); }
    static inline bool ready_ = false;
};

struct Decoded {
    double seconds = 0;
    double rmsDb = -120;
};

Decoded decodeEffect(const std::string& file) {
    Decoded d;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) return d;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    const std::size_t count = chunk->alen / sizeof(Sint16);
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
    d.seconds = double(count) / (freq * channels);
    if (count) d.rmsDb = 10 * std::log10(sum / count / (32768.0 * 32768.0) + 1e-12);
    Mix_FreeChunk(chunk);
    return d;
}

TEST_F(Sounds, EveryEffectDecodesAndStaysShort) {
    ASSERT_TRUE(ready_) << SDL_GetError();
    ASSERT_EQ(effectNames().size(), 33u);
    // Fanfares and the alarm may run longer; every other effect is a short cue.
    const std::map<std::string, double> longer = {{"SE_StageClear.mp3", 4.0}, {"SE_Gameover.mp3", 4.0}, {"SE_Warning.mp3", 3.0}};
    for (const auto& name : effectNames()) {
        const Decoded d = decodeEffect(path(name));
        const auto it = longer.find(name);
        EXPECT_GT(d.seconds, 0.05) << name << ": " << Mix_GetError();
        EXPECT_LE(d.seconds, it == longer.end() ? 1.5 : it->second) << name;
    }
}

TEST_F(Sounds, EffectsShareOneLoudness) {
    ASSERT_TRUE(ready_) << SDL_GetError();
    std::vector<std::pair<double, std::string>> levels;
    for (const auto& name : effectNames()) levels.push_back({decodeEffect(path(name)).rmsDb, name});
    std::sort(levels.begin(), levels.end());
    const double median = levels[levels.size() / 2].first;
    for (const auto& [db, name] : levels) EXPECT_NEAR(db, median, 4.0) << name << " is out of step with the set";
}

TEST_F(Sounds, MusicLoopsLoadAndRunHalfAMinuteToAMinute) {
    ASSERT_TRUE(ready_) << SDL_GetError();
    for (const char* name : {"BGM_Title.mp3", "BGM_Game.mp3"}) {
        Mix_Music* music = Mix_LoadMUS(path(name).c_str());
        ASSERT_NE(music, nullptr) << name << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3) << name;
        const double seconds = Mix_MusicDuration(music);
        EXPECT_GE(seconds, 30.0) << name;
        EXPECT_LE(seconds, 60.5) << name;
        Mix_FreeMusic(music);
    }
}

// When the mixer loops a track it runs from the end of the decoded audio straight into its start. The audio must
// fade into that seam on both sides, or the jump between the two ends is heard as a click.
TEST_F(Sounds, MusicLoopsMeetTheirSeamQuietly) {
    ASSERT_TRUE(ready_) << SDL_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    for (const char* name : {"BGM_Title.mp3", "BGM_Game.mp3"}) {
        SCOPED_TRACE(name);
        Mix_Chunk* chunk = Mix_LoadWAV(path(name).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const long count = static_cast<long>(chunk->alen / sizeof(Sint16));
        int peak = 0;
        for (long i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        // The encoder's padding is silence; the music proper lies between the first and last audible samples.
        const int audible = 32;
        long first = 0, last = count - 1;
        while (first < count && std::abs(int(samples[first])) < audible) ++first;
        while (last > first && std::abs(int(samples[last])) < audible) --last;
        const long window = freq * channels / 500;  // 2 ms
        int head = 0, tail = 0;
        for (long i = 0; i < window && first + i < count; ++i) head = std::max(head, std::abs(int(samples[first + i])));
        for (long i = 0; i < window && last - i >= 0; ++i) tail = std::max(tail, std::abs(int(samples[last - i])));
        EXPECT_LT(head, peak / 5) << "the loop starts loud";
        EXPECT_LT(tail, peak / 5) << "the loop ends loud";
        Mix_FreeChunk(chunk);
    }
}

}  // namespace
