/*
 * Keeps an in-memory picture of what the game asked the audio layer to do, without opening a
 * device or playing a sound. Requests update the current track, its play state, the sets of loaded
 * names and the table of active effects, which can then be queried. A missing sound is reported
 * but still recorded as if it played.
 */
#include "engine/RecordingAudio.h"

#include "engine/AudioEngine.h"
#include "engine/Log.h"

namespace engine {

void RecordingAudio::checkFound(const std::string& name) {
    if (name.empty() || AudioEngine::isFound(name)) return;
    // The insert succeeds just the first time a name is seen, so a sound requested in every frame
    // is logged once.
    if (reportedMissing_.insert(name).second) log("audio", "missing sound: %s", name.c_str());
}

void RecordingAudio::preloadBackgroundMusic(const std::string& name) {
    checkFound(name);
    loadedMusic_.insert(name);
}

void RecordingAudio::preloadEffect(const std::string& name) {
    checkFound(name);
    preloadedEffects_.insert(name);
}

void RecordingAudio::playBackgroundMusic(const std::string& name, bool loop) {
    checkFound(name);
    currentTrack_ = name;
    currentTrackLoops_ = loop;
    musicState_ = MusicState::Playing;
    loadedMusic_.insert(name);
    ++trackStarts_;
}

void RecordingAudio::stopBackgroundMusic(bool releaseData) {
    // Must come before the clear below, because the current track's name is the key to erase.
    if (releaseData) loadedMusic_.erase(currentTrack_);
    currentTrack_.clear();
    currentTrackLoops_ = false;
    musicState_ = MusicState::Stopped;
}

void RecordingAudio::pauseBackgroundMusic() {
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void RecordingAudio::resumeBackgroundMusic() {
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

unsigned int RecordingAudio::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    checkFound(name);
    // Ids go up by one per request and are handed out even when the sound was not found.
    const unsigned int id = nextEffectId_++;
    activeEffects_[id] = RecordedEffect{id, name, loop, pitch, pan, gain};
    return id;
}

std::vector<AudioCall> RecordingAudio::callsOf(const std::string& operation) const {
    std::vector<AudioCall> matching;
    for (const AudioCall& call : calls_)
        if (call.operation == operation) matching.push_back(call);
    return matching;
}

std::vector<RecordedEffect> RecordingAudio::activeEffects() const {
    std::vector<RecordedEffect> effects;
    for (const auto& [id, effect] : activeEffects_) effects.push_back(effect);
    return effects;
}

}  // namespace engine
