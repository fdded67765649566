/*
 * Static front that passes audio calls to one exchangeable backend kept in a single state object.
 * Playback and volume calls go through note(), which reports the call to the observer and the
 * backend and then returns that backend for the real operation. A RecordingAudio stands in until a
 * backend is set, and again after reset(). Names reach the backend as given; resolvePath() and
 * isFound() are separate queries that the play calls do not use.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/RecordingAudio.h"

namespace engine {
namespace {

// Main thread only, like every caller of the facade.
struct AudioEngineState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudio>();
    AudioEngine::PathResolver resolver;
    // Names the resolver has found: a game plays the same few sounds again and again, and asking the
    // resolver each time means a file-system look-up per sound. A new resolver starts afresh.
    std::unordered_set<std::string> found;
    AudioEngine::FrameCounter frameCounter;
    AudioEngine::CallObserver observer;
};

// Created on first use, so it does not depend on the order in which static objects of the program
// are set up.
AudioEngineState& state() {
    static AudioEngineState s;
    return s;
}

// The observer hears of a call before the backend does, and both before the operation runs. value
// carries whatever number suits the operation: a flag as 0 or 1, a volume or an id.
AudioBackend& note(const char* operation, const std::string& name = {}, float value = 0.0f) {
    AudioEngineState& s = state();
    const AudioCall call{AudioEngine::currentFrame(), operation, name, value};
    if (s.observer) s.observer(call);
    s.backend->noteCall(call);
    return *s.backend;
}

float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null falls back to a RecordingAudio, so the pointer can be dereferenced everywhere without a
    // check. The previous backend is destroyed, which ends any reference taken from backend().
    state().backend = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
}

AudioBackend& AudioEngine::backend() { return *state().backend; }

// Null when another kind of backend is set, so callers have to check.
RecordingAudio* AudioEngine::recording() { return dynamic_cast<RecordingAudio*>(state().backend.get()); }

void AudioEngine::setPathResolver(PathResolver resolver) {
    state().resolver = std::move(resolver);
    state().found.clear();
}

std::string AudioEngine::resolvePath(const std::string& name) {
    const PathResolver& resolver = state().resolver;
    if (!resolver) return name;
    std::string path = resolver(name);
    // An unresolved name comes back unchanged, so the result alone does not tell whether it was
    // found; isFound() does.
    return path.empty() ? name : path;
}

bool AudioEngine::isFound(const std::string& name) {
    AudioEngineState& s = state();
    // Without a resolver every name counts as found, in line with resolvePath() returning it as it
    // is.
    if (!s.resolver || s.found.count(name) > 0) return true;
    // Misses are not remembered, so a sound that turns up later is found on the next call. A hit
    // stays valid until the resolver is replaced or reset() runs.
    if (s.resolver(name).empty()) return false;
    s.found.insert(name);
    return true;
}

void AudioEngine::setFrameCounter(FrameCounter counter) { state().frameCounter = std::move(counter); }

uint64_t AudioEngine::currentFrame() {
    const FrameCounter& counter = state().frameCounter;
    // Without a counter, calls are recorded as frame 0.
    return counter ? counter() : 0;
}

void AudioEngine::setCallObserver(CallObserver observer) { state().observer = std::move(observer); }

void AudioEngine::reset() {
    AudioEngineState& s = state();
    s.backend = std::make_unique<RecordingAudio>();
    s.resolver = nullptr;
    s.found.clear();
    s.frameCounter = nullptr;
    s.observer = nullptr;
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    note("preloadBackgroundMusic", name).preloadBackgroundMusic(name);
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    note("playBackgroundMusic", name, loop ? 1.0f : 0.0f).playBackgroundMusic(name, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    note("stopBackgroundMusic", {}, releaseData ? 1.0f : 0.0f).stopBackgroundMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() { note("pauseBackgroundMusic").pauseBackgroundMusic(); }

void AudioEngine::resumeBackgroundMusic() { note("resumeBackgroundMusic").resumeBackgroundMusic(); }

bool AudioEngine::isBackgroundMusicPlaying() { return note("isBackgroundMusicPlaying").isBackgroundMusicPlaying(); }

float AudioEngine::getBackgroundMusicVolume() { return note("getBackgroundMusicVolume").getBackgroundMusicVolume(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The record keeps the requested volume while the backend gets the clamped one: 1.4 is noted
    // as 1.4 and applied as 1.
    note("setBackgroundMusicVolume", {}, volume).setBackgroundMusicVolume(clampVolume(volume));
}

void AudioEngine::preloadEffect(const std::string& name) { note("preloadEffect", name).preloadEffect(name); }

void AudioEngine::unloadEffect(const std::string& name) { note("unloadEffect", name).unloadEffect(name); }

unsigned int AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    // Pan is limited on both sides but gain only from below, so values above 1 reach the backend,
    // and pitch passes unchanged. Of the settings, only the loop flag is noted.
    return note("playEffect", name, loop ? 1.0f : 0.0f)
        .playEffect(name, loop, pitch, std::clamp(pan, -1.0f, 1.0f), std::max(gain, 0.0f));
}

void AudioEngine::stopEffect(unsigned int id) {
    // The noted id is a float and exact just up to 2^24; the backend receives the unchanged
    // integer.
    note("stopEffect", {}, static_cast<float>(id)).stopEffect(id);
}

void AudioEngine::stopAllEffects() { note("stopAllEffects").stopAllEffects(); }

float AudioEngine::getEffectsVolume() { return note("getEffectsVolume").getEffectsVolume(); }

void AudioEngine::setEffectsVolume(float volume) {
    note("setEffectsVolume", {}, volume).setEffectsVolume(clampVolume(volume));
}

}  // namespace engine
