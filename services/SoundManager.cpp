/*
 * Plays music and effects through the engine's audio, asking the player's sound switch before it
 * starts anything. The volumes live in three places, the members, the store and the audio engine,
 * and the two setters update all of them together. The constructor and init both go through
 * readVolumes, which brings the members and the engine back to what the store holds.
 */
#include "services/SoundManager.h"

#include "engine/AudioEngine.h"
#include "engine/KeyValueStore.h"
#include "services/StoredSwitch.h"
#include "state/UserData.h"

namespace {

// Stored without the title prefix.
constexpr const char* kMusicVolumeKey = "music_volume";
constexpr const char* kSoundVolumeKey = "sound_volume";
constexpr float kDefaultMusicVolume = 0.9f;
constexpr float kDefaultSoundVolume = 1.0f;

engine::KeyValueStore& store() { return *engine::KeyValueStore::getInstance(); }

// One switch object serves music and effects alike. Being a function-local static, it is built on
// first use and keeps its cached answer between calls.
StoredSwitch& soundSwitch() {
    static StoredSwitch stored(UserData::isMusicPlay);
    return stored;
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    static SoundManager* instance = new SoundManager();
    return instance;
}

SoundManager::SoundManager() { readVolumes(); }

// A key that was never stored gives the default, 0.9 for music and 1.0 for effects; the defaults
// are not written back.
void SoundManager::readVolumes() {
    musicVolume_ = store().getFloatForKey(kMusicVolumeKey, kDefaultMusicVolume);
    soundVolume_ = store().getFloatForKey(kSoundVolumeKey, kDefaultSoundVolume);
    engine::AudioEngine::setBackgroundMusicVolume(musicVolume_);
    engine::AudioEngine::setEffectsVolume(soundVolume_);
}

void SoundManager::init() {
    lastMusicName_.clear();
    readVolumes();
}

void SoundManager::setMusicVolume(float volume) {
    musicVolume_ = volume;
    store().setFloatForKey(kMusicVolumeKey, volume);
    engine::AudioEngine::setBackgroundMusicVolume(volume);
}

void SoundManager::setSoundVolume(float volume) {
    soundVolume_ = volume;
    store().setFloatForKey(kSoundVolumeKey, volume);
    engine::AudioEngine::setEffectsVolume(volume);
}

bool SoundManager::isEnableMusic() const { return soundSwitch().isOn(); }

void SoundManager::preloadMusic(const std::string& name) { engine::AudioEngine::preloadBackgroundMusic(name); }

void SoundManager::preloadSoundsEffect(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!name.empty()) engine::AudioEngine::preloadEffect(name);
    }
}

bool SoundManager::isPlayingMusic() const { return engine::AudioEngine::isBackgroundMusicPlaying(); }

void SoundManager::playMusic(const std::string& name) {
    // Leaving before setLastMusicName means a track refused by the switch does not replace the
    // remembered name.
    if (!soundSwitch().isOn()) return;
    engine::AudioEngine::playBackgroundMusic(name, true);
    setLastMusicName(name);
}

void SoundManager::pauseAllMusic(bool pause) {
    // With the switch off, resuming is refused as well, so paused music cannot come back through
    // this call.
    if (!soundSwitch().isOn()) return;
    if (pause) {
        engine::AudioEngine::pauseBackgroundMusic();
    } else {
        engine::AudioEngine::resumeBackgroundMusic();
    }
}

void SoundManager::setPausedMusic(bool) { updateMusic(); }

void SoundManager::updateMusic() {
    if (engine::AudioEngine::isBackgroundMusicPlaying()) engine::AudioEngine::pauseBackgroundMusic();
}

void SoundManager::stopAllMusics() { engine::AudioEngine::stopBackgroundMusic(true); }

void SoundManager::playEffect(const std::string& name) { playEffect(name, false); }

void SoundManager::playEffect(const std::string& name, bool loop) {
    if (!soundSwitch().isOn()) return;
    engine::AudioEngine::playEffect(name, loop, 1.0f, 0.0f, 1.0f);
}

void SoundManager::playEffectForever(const std::string& name) { playEffect(name, true); }

void SoundManager::stopEffect() { engine::AudioEngine::stopAllEffects(); }

// Changes the engine's volume alone: soundVolume_ and the stored value stay, so init() can bring
// the player's setting back.
void SoundManager::silentEffect() { engine::AudioEngine::setEffectsVolume(0.0f); }

void SoundManager::resumeVolumeEffect() { engine::AudioEngine::setEffectsVolume(1.0f); }
