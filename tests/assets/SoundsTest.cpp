// All 35 sounds decode with the mixer the game plays them with, run for their proper length, and sit at an even
// loudness.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Manifest.h"

namespace {

std::vector<manifest::SoundRow> rowsOf(bool music) {
    std::vector<manifest::SoundRow> rows;
    for (const auto& row : manifest::soundTable())
        if (row.music == music) rows.push_back(row);
    return rows;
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
    std::size_t fullScale = 0;  // samples at the very edge of the range: the sound clips there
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
    for (std::size_t i = 0; i < count; ++i) {
        sum += double(samples[i]) * samples[i];
        // The decoder clamps at +-32767 (or -32768).
        if (std::abs(int(samples[i])) >= 32767) ++d.fullScale;
    }
    d.seconds = double(count) / (freq * channels);
    if (count) d.rmsDb = 10 * std::log10(sum / count / (32768.0 * 32768.0) + 1e-12);
    Mix_FreeChunk(chunk);
    return d;
}

TEST_F(Sounds, EveryEffectDecodesAndStaysShort) {
    ASSERT_TRUE(ready_) << SDL_GetError();
    ASSERT_EQ(rowsOf(false).size(), 33u);
    ASSERT_EQ(rowsOf(true).size(), 2u);
    for (const auto& row : rowsOf(false)) {
        const Decoded d = decodeEffect(path(row.name));
        EXPECT_GT(d.seconds, 0.05) << row.name << ": " << Mix_GetError();
        EXPECT_LE(d.seconds, row.maxSeconds) << row.name;
    }
}

TEST_F(Sounds, NothingClips) {
    ASSERT_TRUE(ready_) << SDL_GetError();
    for (const auto& row : manifest::soundTable()) EXPECT_EQ(decodeEffect(path(row.name)).fullScale, 0u) << row.name;
}

TEST_F(Sounds, EffectsShareOneLoudness) {
    ASSERT_TRUE(ready_) << SDL_GetError();
    std::vector<std::pair<double, std::string>> levels;
    for (const auto& row : rowsOf(false)) levels.push_back({decodeEffect(path(row.name)).rmsDb, row.name});
    std::sort(levels.begin(), levels.end());
    const double median = levels[levels.size() / 2].first;
    for (const auto& [db, name] : levels) EXPECT_NEAR(db, median, 4.0) << name << " is out of step with the set";
}

TEST_F(Sounds, MusicLoopsLoadAndRunHalfAMinuteToAMinute) {
    ASSERT_TRUE(ready_) << SDL_GetError();
    for (const auto& row : rowsOf(true)) {
        const char* name = row.name;
        Mix_Music* music = Mix_LoadMUS(path(name).c_str());
        ASSERT_NE(music, nullptr) << name << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3) << name;
        const double seconds = Mix_MusicDuration(music);
        EXPECT_GE(seconds, 30.0) << name;
        EXPECT_LE(seconds, row.maxSeconds) << name;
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
    for (const auto& row : rowsOf(true)) {
        const char* name = row.name;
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
