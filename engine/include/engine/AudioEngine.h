#pragma once
// The simple audio engine: one background track and any number of effects.
//
// The game talks to the static `AudioEngine` facade only. The facade forwards every call to the installed
// `AudioBackend` (SDL_mixer on the desktop, a recording one in tests and headless runs) and reports each call to
// an optional observer, which the desktop program turns into its call log. The default backend records, so nothing
// ever needs a sound device unless the program installs one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// One call through the facade. `name` is the file as the game asked for it (empty for calls without a file);
// `value` is the volume for the volume setters, 1/0 for the loop flag of the play calls and for the release
// flag of stopBackgroundMusic, the effect id for stopEffect, and 0 otherwise.
struct AudioCall {
    uint64_t frame = 0;
    std::string operation;
    std::string name;
    float value = 0.0f;
};

// What a backend must do. Names arrive as the game wrote them; a backend that opens files turns them into paths
// with AudioEngine::resolvePath. Volumes arrive clamped to 0..1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadBackgroundMusic(const std::string& name) = 0;
    // Replaces any current track; the same name again starts it from the beginning.
    virtual void playBackgroundMusic(const std::string& name, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    // Continues a paused track; does nothing when no track is paused.
    virtual void resumeBackgroundMusic() = 0;
    // False when stopped and when paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& name) = 0;
    virtual void unloadEffect(const std::string& name) = 0;
    // Returns an id for stopEffect; 0 when nothing could be played.
    virtual unsigned int playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual float getEffectsVolume() const = 0;
    // Applies at once, to effects already playing too.
    virtual void setEffectsVolume(float volume) = 0;

    // Every call the facade forwards is shown here first; the recording backend keeps them.
    virtual void noteCall(const AudioCall&) {}
};

class RecordingAudio;

class AudioEngine {
public:
    using PathResolver = std::function<std::string(const std::string&)>;
    using FrameCounter = std::function<uint64_t()>;
    using CallObserver = std::function<void(const AudioCall&)>;

    // Installs a backend; null puts a fresh recording backend back.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // The installed backend when it is the recording one, else null (tests read its state through this).
    static RecordingAudio* recording();

    // Turns a sound name into the path a backend opens (identity by default). An empty result means "not found":
    // the backend then tries the name as it is, so the missing file is reported under its own name.
    static void setPathResolver(PathResolver resolver);
    static std::string resolvePath(const std::string& name);
    // False only when a resolver is installed and finds no file for `name`. A name once found stays found
    // until the next resolver (sound files do not go away under a running game).
    static bool isFound(const std::string& name);
    // The frame number stamped on every call (0 by default).
    static void setFrameCounter(FrameCounter counter);
    static uint64_t currentFrame();
    // Sees every call before the backend does; null removes it.
    static void setCallObserver(CallObserver observer);
    // Back to a fresh recording backend, identity paths, frame 0 and no observer.
    static void reset();

    static void preloadBackgroundMusic(const std::string& name);
    static void playBackgroundMusic(const std::string& name, bool loop = false);
    static void stopBackgroundMusic(bool releaseData = false);
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static bool isBackgroundMusicPlaying();
    static float getBackgroundMusicVolume();
    static void setBackgroundMusicVolume(float volume);

    static void preloadEffect(const std::string& name);
    static void unloadEffect(const std::string& name);
    static unsigned int playEffect(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                   float gain = 1.0f);
    static void stopEffect(unsigned int id);
    static void stopAllEffects();
    static float getEffectsVolume();
    static void setEffectsVolume(float volume);
};

}  // namespace engine
