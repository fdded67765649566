#pragma once
// The audio backend without a device: keeps the state a real one would have and every call made through the
// facade, so tests and headless runs can check what was played and when.
//
// There is no time here: a track or an effect that was started stays "playing" until it is stopped, and a track
// whose file does not exist plays like any other (tests and headless runs have no sound files).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"

namespace engine {

enum class MusicState { Stopped, Playing, Paused };

struct RecordedEffect {
    unsigned int id = 0;
    std::string name;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

class RecordingAudio : public AudioBackend {
public:
    void preloadBackgroundMusic(const std::string& name) override;
    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicState_ == MusicState::Playing; }
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = volume; }

    void preloadEffect(const std::string& name) override;
    void unloadEffect(const std::string& name) override { preloadedEffects_.erase(name); }
    unsigned int playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned int id) override { activeEffects_.erase(id); }
    void stopAllEffects() override { activeEffects_.clear(); }
    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }

    void noteCall(const AudioCall& call) override { calls_.push_back(call); }

    // Every call, in order.
    const std::vector<AudioCall>& calls() const { return calls_; }
    // The calls of one operation ("playEffect", ...), in order.
    std::vector<AudioCall> callsOf(const std::string& operation) const;
    void clearCalls() { calls_.clear(); }

    // The last track asked for; empty once stopped.
    const std::string& currentTrack() const { return currentTrack_; }
    bool currentTrackLoops() const { return currentTrackLoops_; }
    MusicState musicState() const { return musicState_; }
    // How many times a track was started from its beginning (a restart of the same name counts).
    int trackStarts() const { return trackStarts_; }
    bool isMusicLoaded(const std::string& name) const { return loadedMusic_.count(name) > 0; }
    bool isEffectPreloaded(const std::string& name) const { return preloadedEffects_.count(name) > 0; }
    // Effects started and not stopped, by id order.
    std::vector<RecordedEffect> activeEffects() const;

private:
    // Nothing is played, but a file the resolver cannot find is said once, as a playing backend would.
    void checkFound(const std::string& name);

    std::set<std::string> reportedMissing_;
    std::vector<AudioCall> calls_;
    std::string currentTrack_;
    bool currentTrackLoops_ = false;
    MusicState musicState_ = MusicState::Stopped;
    int trackStarts_ = 0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::set<std::string> loadedMusic_;
    std::set<std::string> preloadedEffects_;
    std::map<unsigned int, RecordedEffect> activeEffects_;
    unsigned int nextEffectId_ = 1;
};

}  // namespace engine
