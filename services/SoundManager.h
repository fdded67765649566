#pragma once
// The one way the game plays music and effects. The player's sound switch governs everything that starts or
// pauses sound; the two volumes are stored settings, read when the manager is made and written when changed.

#include <string>
#include <utility>
#include <vector>

class SoundManager {
public:
    static SoundManager* getInstance();
    virtual ~SoundManager() = default;

    virtual std::string getLastMusicName() const { return lastMusicName_; }
    virtual void setLastMusicName(std::string name) { lastMusicName_ = std::move(name); }

    // Forgets the last track and applies the stored volumes again.
    void init();
    void setMusicVolume(float volume);
    void setSoundVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }
    float getSoundVolume() const { return soundVolume_; }
    bool isEnableMusic() const;

    void preloadMusic(const std::string& name);
    // Empty names are skipped.
    void preloadSoundsEffect(const std::vector<std::string>& names);

    bool isPlayingMusic() const;
    // Loops the track (from its start, even when it is already playing) while the switch is on.
    void playMusic(const std::string& name);
    void pauseAllMusic(bool pause);
    // Both pause a playing track, whatever the switch says.
    void setPausedMusic(bool paused);
    void updateMusic();
    void stopAllMusics();

    void playEffect(const std::string& name);
    void playEffect(const std::string& name, bool loop);
    void playEffectForever(const std::string& name);
    // Stops every playing effect.
    void stopEffect();
    void silentEffect();
    // Full effects volume, not the stored one.
    void resumeVolumeEffect();

protected:
    SoundManager();

private:
    void readVolumes();

    std::string lastMusicName_;
    float musicVolume_ = 0.9f;
    float soundVolume_ = 1.0f;
};
