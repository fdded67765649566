#pragma once
// The desktop audio backend over SDL2_mixer: the background track on the music stream, effects on mixer channels.
//
// A sound file that cannot be opened is a no-op, reported once per name. Pitch is done by resampling the effect
// once per (file, pitch) pair; pan and gain are per channel, gain multiplied by the effects volume.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlMixerAudio : public AudioBackend {
public:
    // Opens the default audio device (SDL_AUDIODRIVER picks the driver); null, with one log line, when it cannot.
    static std::unique_ptr<SdlMixerAudio> open();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void preloadBackgroundMusic(const std::string& name) override;
    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& name) override;
    void unloadEffect(const std::string& name) override;
    unsigned int playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

    // Whether the effect with this id is still sounding.
    bool isEffectPlaying(unsigned int id) const;
    // How many tracks and effects are held in memory (the caches are small and bounded).
    size_t cachedMusicCount() const { return music_.size(); }
    size_t cachedEffectCount() const { return effects_.size(); }

    static constexpr size_t kMusicCacheSize = 4;
    static constexpr size_t kEffectCacheSize = 64;

private:
    SdlMixerAudio(int frequency, uint16_t format, int channels);

    struct CachedMusic {
        std::string path;
        _Mix_Music* music = nullptr;
    };
    struct CachedEffect {
        std::string key;
        Mix_Chunk* chunk = nullptr;
        bool ownsSamples = false;  // a resampled copy whose buffer we allocated
    };
    struct Channel {
        unsigned int effectId = 0;
        float gain = 1.0f;
    };

    _Mix_Music* loadMusic(const std::string& name);
    Mix_Chunk* loadEffect(const std::string& name, float pitch);
    Mix_Chunk* resampled(Mix_Chunk* source, float pitch);
    void trimEffectCache();
    void freeEffect(CachedEffect& effect);
    int freeChannel();
    void applyChannelVolume(int channel);
    void reportMissing(const std::string& name, const char* error);
    bool chunkIsPlaying(const Mix_Chunk* chunk) const;

    int frequency_;
    uint16_t format_;
    int outputChannels_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::list<CachedMusic> music_;  // most recently used first
    _Mix_Music* currentMusic_ = nullptr;
    std::list<CachedEffect> effects_;  // most recently used first
    std::vector<Channel> channels_;
    unsigned int nextEffectId_ = 1;
    std::set<std::string> reported_;
};

}  // namespace engine
