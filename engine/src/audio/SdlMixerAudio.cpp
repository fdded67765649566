/*
 * Plays music and effects through SDL_mixer. Names are resolved to paths and looked up in two
 * caches ordered by last use, one for music and one for effects, where a pitched effect has its
 * own entry. An effect then takes an idle mixer channel, and channels_ remembers which effect id
 * and gain each channel carries, so later stop, query and volume calls can find it. An object
 * comes from open(), which returns null when the audio device cannot be used, and its destructor
 * undoes those steps in reverse.
 */
#include "engine/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 128;
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

// Maps 0..1 to the mixer's 0..128 and clamps the rest, so 0.5 gives 64 and 1.5 gives 128.
int mixerVolume(float volume) { return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

// The plain effect is keyed by its path and a pitched copy by path plus suffix, so pitch 1.5 ends
// in "@1.500". Pitches that agree to three decimals share one copy. unloadEffect relies on this
// format to find the copies.
std::string effectKey(const std::string& path, float pitch) {
    if (pitch == 1.0f) return path;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "@%.3f", pitch);
    return path + suffix;
}

// Pan -1 (left only) .. 0 (both full) .. 1 (right only).
void applyPan(int channel, float pan) {
    // The side panned away from fades while the other stays full: pan 0.5 gives left 128 and right
    // 255.
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio", "no audio device (%s); sound is off", SDL_GetError());
        return nullptr;
    }
    // From here on a failure has to undo the earlier steps, which is why the branch below quits
    // both the mixer and the SDL subsystem.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio", "cannot open the audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Static, so the decoder warning appears once per process even if audio is opened again.
    static bool mp3Checked = false;
    if (!mp3Checked) {
        mp3Checked = true;
        if (!Mix_HasMusicDecoder("MP3") || !Mix_HasChunkDecoder("MP3"))
            log("audio", "SDL_mixer has no MP3 decoder: MP3 music and effects will be silent");
    }
    int frequency = MIX_DEFAULT_FREQUENCY;
    Uint16 format = MIX_DEFAULT_FORMAT;
    int channels = 2;
    // The device may run with other settings than those requested, and resampled() needs the real
    // ones. The values set above remain if the query fails.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(frequency, format, channels));
}

SdlMixerAudio::SdlMixerAudio(int frequency, uint16_t format, int channels)
    : frequency_(frequency), format_(format), outputChannels_(channels) {
    // channels_ has one entry per mixer channel, with the channel number as index. It is sized
    // from what the mixer granted, not from what was asked for.
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

SdlMixerAudio::~SdlMixerAudio() {
    // Playback stops before the data is freed, and the data is freed before the device and the
    // library are closed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (CachedMusic& entry : music_) Mix_FreeMusic(entry.music);
    for (CachedEffect& entry : effects_) freeEffect(entry);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::reportMissing(const std::string& name, const char* error) {
    if (reported_.insert(name).second) log("audio", "cannot open sound \"%s\": %s", name.c_str(), error);
}

// ---- Background track ----

Mix_Music* SdlMixerAudio::loadMusic(const std::string& name) {
    const std::string path = AudioEngine::resolvePath(name);
    auto found = std::find_if(music_.begin(), music_.end(), [&](const CachedMusic& m) { return m.path == path; });
    if (found != music_.end()) {
        // Moving the node to the front marks it as most recently used. Splicing relinks it without
        // copying, so the iterator and the music pointer stay valid.
        music_.splice(music_.begin(), music_, found);
        return music_.front().music;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        reportMissing(name, Mix_GetError());
        return nullptr;
    }
    music_.push_front(CachedMusic{path, music});
    // Keep the cache small; the playing track always stays.
    for (auto it = std::prev(music_.end()); music_.size() > kMusicCacheSize && it != music_.begin();) {
        auto victim = it--;
        if (victim->music == currentMusic_) continue;
        Mix_FreeMusic(victim->music);
        music_.erase(victim);
    }
    return music;
}

void SdlMixerAudio::preloadBackgroundMusic(const std::string& name) { loadMusic(name); }

void SdlMixerAudio::playBackgroundMusic(const std::string& name, bool loop) {
    Mix_Music* music = loadMusic(name);
    // A track that cannot be loaded leaves the one now playing untouched.
    if (!music) return;
    Mix_HaltMusic();
    // For music the count is the number of plays, so 1 plays once; for effects it is the number of
    // extra repeats, so playEffect passes 0.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log("audio", "cannot play \"%s\": %s", name.c_str(), Mix_GetError());
        // The previous track was already halted, so nothing is current after a failed start and no
        // entry is shielded from eviction.
        currentMusic_ = nullptr;
        return;
    }
    currentMusic_ = music;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlMixerAudio::stopBackgroundMusic(bool releaseData) {
    // Halting comes first, since the data may be freed just below.
    Mix_HaltMusic();
    if (releaseData && currentMusic_) {
        auto found = std::find_if(music_.begin(), music_.end(),
                                  [&](const CachedMusic& m) { return m.music == currentMusic_; });
        if (found != music_.end()) {
            Mix_FreeMusic(found->music);
            music_.erase(found);
        }
    }
    currentMusic_ = nullptr;
}

void SdlMixerAudio::pauseBackgroundMusic() {
    // The mixer still counts a paused track as playing, so both questions are needed to tell
    // whether it can be heard.
    if (Mix_PlayingMusic() && !Mix_PausedMusic()) Mix_PauseMusic();
}

void SdlMixerAudio::resumeBackgroundMusic() {
    if (Mix_PausedMusic()) Mix_ResumeMusic();
}

bool SdlMixerAudio::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlMixerAudio::setBackgroundMusicVolume(float volume) {
    // Kept as well as applied, because playBackgroundMusic sets the volume again for the next
    // track.
    musicVolume_ = volume;
    Mix_VolumeMusic(mixerVolume(volume));
}

// ---- Effects ----

bool SdlMixerAudio::chunkIsPlaying(const Mix_Chunk* chunk) const {
    for (int channel = 0; channel < static_cast<int>(channels_.size()); ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
    return false;
}

void SdlMixerAudio::freeEffect(CachedEffect& effect) {
    // Mix_FreeChunk does not free samples wrapped by Mix_QuickLoad_RAW, so resampled copies free
    // their own buffer. The pointer has to be read before the chunk holding it is gone. For a
    // chunk from Mix_LoadWAV it is null and SDL_free does nothing.
    Uint8* samples = effect.ownsSamples ? effect.chunk->abuf : nullptr;
    Mix_FreeChunk(effect.chunk);
    SDL_free(samples);
    effect.chunk = nullptr;
}

void SdlMixerAudio::trimEffectCache() {
    // Needs a non-empty list, which loadEffect guarantees by adding an entry just before the call.
    // The newest entry at the front is never evicted, so the chunk about to be returned stays
    // valid.
    for (auto it = std::prev(effects_.end()); effects_.size() > kEffectCacheSize && it != effects_.begin();) {
        auto victim = it--;
        // Freeing a chunk cuts off its sound, so playing effects are kept even if the cache stays
        // above its limit for a while.
        if (chunkIsPlaying(victim->chunk)) continue;
        freeEffect(*victim);
        effects_.erase(victim);
    }
}

// A copy of the effect played `pitch` times faster (and higher): its samples are read as if recorded at
// pitch × the device rate and converted back to the device rate.
Mix_Chunk* SdlMixerAudio::resampled(Mix_Chunk* source, float pitch) {
    SDL_AudioCVT cvt;
    // On a 44100 Hz device, pitch 2 declares the samples as 88200 Hz. Converting them back to
    // 44100 leaves half as many, which play in half the time and an octave higher.
    const int sourceRate = static_cast<int>(std::lround(static_cast<float>(frequency_) * pitch));
    if (SDL_BuildAudioCVT(&cvt, format_, static_cast<Uint8>(outputChannels_), sourceRate, format_,
                          static_cast<Uint8>(outputChannels_), frequency_) < 0)
        return nullptr;
    cvt.len = static_cast<int>(source->alen);
    // The conversion works in place and may need more room than the input on the way, so the
    // buffer is len_mult times the source length.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult)));
    if (!cvt.buf) return nullptr;
    std::memcpy(cvt.buf, source->abuf, source->alen);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    // The converted length is filled in by SDL_ConvertAudio, so it counts only when a conversion
    // was needed.
    const int length = cvt.needed ? cvt.len_cvt : cvt.len;
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(length));
    // On success the chunk points into this buffer, and freeEffect releases it later because the
    // cache entry is marked as owning its samples.
    if (!chunk) SDL_free(cvt.buf);
    return chunk;
}

Mix_Chunk* SdlMixerAudio::loadEffect(const std::string& name, float pitch) {
    const std::string path = AudioEngine::resolvePath(name);
    const std::string key = effectKey(path, pitch);
    auto found = std::find_if(effects_.begin(), effects_.end(), [&](const CachedEffect& e) { return e.key == key; });
    if (found != effects_.end()) {
        effects_.splice(effects_.begin(), effects_, found);
        return effects_.front().chunk;
    }
    if (pitch != 1.0f) {
        // The plain effect is loaded through the same cache, so several pitches of one sound read
        // the file once while it stays cached. This call recurses one level at most, because it
        // passes exactly 1.
        Mix_Chunk* plain = loadEffect(name, 1.0f);
        if (!plain) return nullptr;
        Mix_Chunk* shifted = resampled(plain, pitch);
        if (!shifted) {
            log("audio", "cannot change the pitch of \"%s\"; playing it as it is", name.c_str());
            // The fallback is not cached under the pitched key, so the next request tries the
            // conversion again.
            return plain;
        }
        effects_.push_front(CachedEffect{key, shifted, true});
    } else {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            reportMissing(name, Mix_GetError());
            return nullptr;
        }
        effects_.push_front(CachedEffect{key, chunk, false});
    }
    // Taken before trimming, which spares the front entry.
    Mix_Chunk* loaded = effects_.front().chunk;
    trimEffectCache();
    return loaded;
}

void SdlMixerAudio::preloadEffect(const std::string& name) { loadEffect(name, 1.0f); }

void SdlMixerAudio::unloadEffect(const std::string& name) {
    const std::string path = AudioEngine::resolvePath(name);
    const std::string pitchedPrefix = path + "@";
    for (auto it = effects_.begin(); it != effects_.end();) {
        // Matches the plain effect and its pitched copies, which all begin with the path and "@".
        if (it->key != path && it->key.rfind(pitchedPrefix, 0) != 0) {
            ++it;
            continue;
        }
        // Channels using the chunk are halted before its samples are freed.
        for (int channel = 0; channel < static_cast<int>(channels_.size()); ++channel)
            if (Mix_GetChunk(channel) == it->chunk) Mix_HaltChannel(channel);
        freeEffect(*it);
        it = effects_.erase(it);
    }
}

int SdlMixerAudio::freeChannel() {
    for (int channel = 0; channel < static_cast<int>(channels_.size()); ++channel)
        if (!Mix_Playing(channel)) return channel;
    // When all channels are busy their number doubles, from 16 to 32, 64 and 128. After that -1
    // tells the caller to drop the sound.
    if (static_cast<int>(channels_.size()) >= kMaxChannels) return -1;
    const int first = static_cast<int>(channels_.size());
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(kMaxChannels, first * 2))));
    // The old count is the index of the first new channel, valid only if the mixer really granted
    // more.
    return first < static_cast<int>(channels_.size()) ? first : -1;
}

void SdlMixerAudio::applyChannelVolume(int channel) {
    // Combines the overall effects volume with the gain of the single effect: 0.5 and 0.5 give
    // 0.25, which is 32 of 128.
    Mix_Volume(channel, mixerVolume(effectsVolume_ * channels_[static_cast<size_t>(channel)].gain));
}

unsigned int SdlMixerAudio::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    // Written as a negated comparison so that NaN, like zero and negative values, falls back to
    // normal pitch.
    if (!(pitch > 0.0f)) pitch = 1.0f;
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    Mix_Chunk* chunk = loadEffect(name, pitch);
    if (!chunk) return 0;
    const int channel = freeChannel();
    if (channel < 0) {
        log("audio", "no free channel for \"%s\"", name.c_str());
        return 0;
    }
    // Volume and pan go on the idle channel before it starts, so the first samples already use them.
    channels_[static_cast<size_t>(channel)] = Channel{nextEffectId_, gain};
    applyChannelVolume(channel);
    applyPan(channel, pan);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("audio", "cannot play \"%s\": %s", name.c_str(), Mix_GetError());
        // Clears the id, so the channel is not mistaken for one that carries this effect.
        channels_[static_cast<size_t>(channel)].effectId = 0;
        return 0;
    }
    // The id moves on only after a successful start. Callers get 0 for a sound that did not start.
    return nextEffectId_++;
}

bool SdlMixerAudio::isEffectPlaying(unsigned int id) const {
    // A channel keeps its id after the sound ends, until another effect reuses it, so the mixer
    // has to be asked as well.
    for (int channel = 0; channel < static_cast<int>(channels_.size()); ++channel)
        if (channels_[static_cast<size_t>(channel)].effectId == id && Mix_Playing(channel)) return true;
    return false;
}

void SdlMixerAudio::stopEffect(unsigned int id) {
    // 0 is the result of a failed playEffect and also marks channels whose start failed, so it
    // must not match any of them.
    if (id == 0) return;
    for (int channel = 0; channel < static_cast<int>(channels_.size()); ++channel)
        if (channels_[static_cast<size_t>(channel)].effectId == id) Mix_HaltChannel(channel);
}

void SdlMixerAudio::stopAllEffects() { Mix_HaltChannel(-1); }

void SdlMixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    // Each channel holds the product of both volumes, so a new overall volume has to be worked out
    // again for all of them.
    for (int channel = 0; channel < static_cast<int>(channels_.size()); ++channel) applyChannelVolume(channel);
}

}  // namespace engine
