/*
 * Drives the sound manager against a recording audio engine and checks what reached that engine:
 * volumes, the background track, started effects and the pause state. Two inputs steer the
 * manager: the key-value store, which carries volumes across a restart, and the music switch in
 * UserData, which decides whether music and effects may start. Tests build a manager of their own,
 * so the stored settings are taken up again on construction. One later test covers StoredSwitch,
 * which caches its reading of the switch and reads again once the store has changed.
 */
#include "app/GameTestSupport.h"
#include "engine/RecordingAudio.h"
#include "engine/KeyValueStore.h"
#include "services/SoundManager.h"
#include "services/StoredSwitch.h"
#include "state/UserData.h"

namespace {

using gametest::GameTest;

// A manager as a new process makes it (the singleton lives for the whole test program).
struct FreshSoundManager : SoundManager {};

class SoundManagerTest : public GameTest {
protected:
    // Looked up on each call instead of kept, so no test holds a reference from before
    // AudioEngine::reset(). The pointer is dereferenced unchecked, so the recording engine has to
    // be in place.
    engine::RecordingAudio& audio() { return *engine::AudioEngine::recording(); }
};

TEST_F(SoundManagerTest, FirstRunAppliesTheDefaultVolumes) {
    FreshSoundManager sound;
    EXPECT_FLOAT_EQ(sound.getMusicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(sound.getSoundVolume(), 1.0f);
    // Nothing has been set yet, so building the manager must itself have passed the volumes to the
    // engine.
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
    EXPECT_EQ(sound.getLastMusicName(), "");
}

TEST_F(SoundManagerTest, VolumesSurviveARestart) {
    {
        FreshSoundManager sound;
        sound.setMusicVolume(0.3f);
        sound.setSoundVolume(0.55f);
        EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.3f);
        EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.55f);
    }
    // The first manager is already gone. Reopening the store and resetting the engine as well
    // means the 0.3 and 0.55 below have to come from what was stored.
    restartStore();
    engine::AudioEngine::reset();
    FreshSoundManager next;
    EXPECT_FLOAT_EQ(next.getMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(next.getSoundVolume(), 0.55f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.55f);
}

TEST_F(SoundManagerTest, SwitchOnPlaysMusicAndEffects) {
    FreshSoundManager sound;
    sound.playMusic("BGM_Game.mp3");
    EXPECT_EQ(audio().currentTrack(), "BGM_Game.mp3");
    EXPECT_TRUE(audio().currentTrackLoops());
    EXPECT_TRUE(sound.isPlayingMusic());
    EXPECT_EQ(sound.getLastMusicName(), "BGM_Game.mp3");
    sound.playMusic("BGM_Game.mp3");  // again: restarts, no check for the same track
    EXPECT_EQ(audio().trackStarts(), 2);

    sound.playEffect("SE_Shot.mp3");
    ASSERT_EQ(audio().activeEffects().size(), 1u);
    // A copy, so the checks below don't depend on the list that playEffectForever adds to.
    const engine::RecordedEffect effect = audio().activeEffects().front();
    EXPECT_EQ(effect.name, "SE_Shot.mp3");
    EXPECT_FALSE(effect.loop);
    EXPECT_FLOAT_EQ(effect.pitch, 1.f);
    EXPECT_FLOAT_EQ(effect.pan, 0.f);
    EXPECT_FLOAT_EQ(effect.gain, 1.f);
    sound.playEffectForever("SE_Warning.mp3");
    EXPECT_TRUE(audio().activeEffects().back().loop);

    sound.pauseAllMusic(true);
    EXPECT_EQ(audio().musicState(), engine::MusicState::Paused);
    sound.pauseAllMusic(false);
    EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);
}

TEST_F(SoundManagerTest, SwitchOffSilencesWhatStartsButNotWhatStops) {
    FreshSoundManager sound;
    sound.playMusic("BGM_Title.mp3");
    sound.playEffect("SE_Warning.mp3", true);
    // Turned off only once a track and an effect are running, so the test can tell refusing new
    // sounds from ending old ones.
    UserData::setIsplayMusic(false);

    sound.playMusic("BGM_Game.mp3");
    EXPECT_EQ(audio().currentTrack(), "BGM_Title.mp3");
    EXPECT_EQ(sound.getLastMusicName(), "BGM_Title.mp3");
    // A baseline is needed because SE_Warning has already been started. Counting recorded calls
    // shows that the refused effects never reached the engine.
    const size_t effectsBefore = audio().callsOf("playEffect").size();
    sound.playEffect("SE_Shot.mp3");
    sound.playEffectForever("SE_Shot.mp3");
    EXPECT_EQ(audio().callsOf("playEffect").size(), effectsBefore);

    // Pausing obeys the switch too: with it off the call does nothing and the title track plays
    // on.
    sound.pauseAllMusic(true);
    EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);

    // The stop calls must work with the switch off, or sounds begun earlier could not be ended.
    sound.stopEffect();
    EXPECT_TRUE(audio().activeEffects().empty());
    sound.stopAllMusics();
    EXPECT_EQ(audio().musicState(), engine::MusicState::Stopped);
    EXPECT_FALSE(sound.isEnableMusic());
}

TEST_F(SoundManagerTest, PausingThroughUpdateIgnoresTheSwitch) {
    FreshSoundManager sound;
    sound.playMusic("BGM_Title.mp3");
    UserData::setIsplayMusic(false);
    // pauseAllMusic(true) would leave the track playing here; this call pauses it although the
    // switch is off and it is given false.
    sound.setPausedMusic(false);  // its argument is not used
    EXPECT_EQ(audio().musicState(), engine::MusicState::Paused);
    sound.updateMusic();  // nothing playing: nothing to do
    EXPECT_EQ(audio().musicState(), engine::MusicState::Paused);
}

TEST_F(SoundManagerTest, EffectsVolumeSilenceAndFullVolume) {
    FreshSoundManager sound;
    sound.setSoundVolume(0.5f);
    // Silencing and resuming act on the engine alone; the manager's own volume stays 0.5
    // throughout.
    sound.silentEffect();
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.f);
    sound.resumeVolumeEffect();
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.f);  // full, not the stored 0.5
    EXPECT_FLOAT_EQ(sound.getSoundVolume(), 0.5f);

    sound.setSoundVolume(0.2f);
    // Running init() again must keep the 0.2 and not fall back to the default of 1.0.
    sound.init();
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.2f);
}

TEST_F(SoundManagerTest, PreloadsSkipEmptyNames) {
    FreshSoundManager sound;
    sound.preloadSoundsEffect({"SE_Shot.mp3", "", "SE_Break.mp3"});
    sound.preloadMusic("BGM_Title.mp3");
    EXPECT_EQ(audio().callsOf("preloadEffect").size(), 2u);
    EXPECT_TRUE(audio().isEffectPreloaded("SE_Break.mp3"));
    EXPECT_TRUE(audio().isMusicLoaded("BGM_Title.mp3"));
}

}  // namespace

namespace {

// How often the store was asked.
int switchReads = 0;
// Handed to StoredSwitch as its reader. The counter rises only when the cached value is not used,
// which makes the caching visible.
bool readSoundSwitch() {
    ++switchReads;
    return UserData::isMusicPlay();
}

TEST_F(SoundManagerTest, AStoredSwitchIsReadOnceAndAgainOnlyAfterTheStoreChanged) {
    // The counter outlives a single test run, so it starts from zero here.
    switchReads = 0;
    StoredSwitch sound(readSoundSwitch);
    EXPECT_TRUE(sound.isOn());
    for (int i = 0; i < 100; ++i) sound.isOn();
    EXPECT_EQ(switchReads, 1);

    UserData::setIsplayMusic(false);  // what the settings' switch does
    EXPECT_FALSE(sound.isOn());
    EXPECT_EQ(switchReads, 2);

    // The switch itself is unchanged, so the value stays false while the count goes from 2 to 3:
    // the cache follows the store as a whole, not one key.
    engine::KeyValueStore::getInstance()->setIntegerForKey("some other key", 3);  // any write reads it again
    EXPECT_FALSE(sound.isOn());
    EXPECT_EQ(switchReads, 3);

    restartStore();  // a store opened again, as by a new process
    EXPECT_FALSE(sound.isOn());
    EXPECT_EQ(switchReads, 4);
}

// One manager has to notice both flips: the first effect makes one active, the refused second
// leaves it at one, the third makes two.
TEST_F(SoundManagerTest, TheSwitchTurnedOffInSettingsSilencesTheNextEffect) {
    FreshSoundManager sound;
    sound.playEffect("SE_Shot.mp3");
    UserData::setIsplayMusic(false);
    sound.playEffect("SE_Shot.mp3");
    EXPECT_EQ(audio().activeEffects().size(), 1u);
    UserData::setIsplayMusic(true);
    sound.playEffect("SE_Shot.mp3");
    EXPECT_EQ(audio().activeEffects().size(), 2u);
}

}  // namespace
