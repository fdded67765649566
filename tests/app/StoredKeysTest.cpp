// Every stored value of the game: its full key, its default on an empty store, and that the reader and the
// writer use exactly that key.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/GameTestSupport.h"
#include "services/SoundManager.h"
#include "state/GameManager.h"
#include "state/UserData.h"

namespace {

using gametest::GameTest;

// Put directly in front of a name with no separator, as in "Pellomar Brisquetcurrent stage".
// Changing it would leave values that are already stored under keys nobody reads.
const std::string kTitle = "Pellomar Brisquet";

// One stored number with its accessors. The full key is spelled out here and not built by the code
// under test, so a changed key fails the test. The write function may be empty for a value that
// has no plain setter.
struct IntKey {
    const char* what;
    std::string fullKey;
    int defaultValue;
    std::function<int()> read;
    std::function<void(int)> write;
};

// The same for a switch, except that write is called without a check and so must be set.
struct BoolKey {
    const char* what;
    std::string fullKey;
    bool defaultValue;
    std::function<bool()> read;
    std::function<void(bool)> write;
};

GameManager* game() { return GameManager::getInstance(); }

// Two key styles live side by side. Endless scores carry the title and only the difficulty, as in
// "best_score_2" for Hard, while the other modes use no title but mode and difficulty, as in
// "best_score_2_0" for TimeTrial on Easy. The missing title is part of the key, not an oversight
// to even out, because stored values depend on it.
std::vector<IntKey> intKeys() {
    return {
        {"current stage", kTitle + "current stage", 1, UserData::getCurrentStage, UserData::setCurrentStage},
        {"coin total", kTitle + "zxc908KLmno_5172QT6F", 0, UserData::getTotalCoin, UserData::setTotalCoint},
        {"best score of normal", kTitle + "best_score_1", 0, [] { return UserData::getBestScore(EndlessMode::Normal); },
         [](int v) { UserData::setBestScore(v, EndlessMode::Normal); }},
        {"single best score", kTitle + "best_score", 0, [] { return UserData::getBestScore(); },
         [](int v) { UserData::setBestScore(v); }},
        {"endless best of hard", kTitle + "best_score_2", 0,
         [] { return game()->getBestScoreForMode(GameMode::Endless, EndlessMode::Hard); },
         [](int v) { game()->setBestScoreForMode(GameMode::Endless, EndlessMode::Hard, v); }},
        {"time trial best of easy", "best_score_2_0", 0,
         [] { return game()->getBestScoreForMode(GameMode::TimeTrial, EndlessMode::Easy); },
         [](int v) { game()->setBestScoreForMode(GameMode::TimeTrial, EndlessMode::Easy, v); }},
        {"puzzle best of hard", "best_score_1_2", 0,
         [] { return game()->getBestScoreForMode(GameMode::Puzzle, EndlessMode::Hard); },
         [](int v) { game()->setBestScoreForMode(GameMode::Puzzle, EndlessMode::Hard, v); }},
        {"fossil best of panic", "best_score_3_1", 0,
         [] { return game()->getBestScoreForMode(GameMode::Fossil, EndlessMode::Normal); },
         [](int v) { game()->setBestScoreForMode(GameMode::Fossil, EndlessMode::Normal, v); }},
        {"fossil stage of strategic", "fossil_stage_0", 1,
         [] { return game()->GetCurrentFossilStage(EndlessMode::Easy); },
         [](int v) { game()->setCurrentFossilStage(v, EndlessMode::Easy); }},
        {"fossil stage of panic", "fossil_stage_1", 1,
         [] { return game()->GetCurrentFossilStage(EndlessMode::Normal); },
         [](int v) { game()->setCurrentFossilStage(v, EndlessMode::Normal); }},
        {"finished games", "game_end_timed", 0, [] { return game()->GetGameEndTimes(); }, nullptr},
    };
}

// World 1 and character 2 would not fit this table: they read as unlocked even when false is
// stored, so the step that expects the stored value back would fail.
std::vector<BoolKey> boolKeys() {
    return {
        {"sound switch", kTitle + "IsMusicInGame", true, UserData::isMusicPlay, UserData::setIsplayMusic},
        {"vibration switch", kTitle + "should_vibrator", true, UserData::isUseVibrator, UserData::setUseVibrator},
        {"world 3", kTitle + "unlock3stage", false, [] { return UserData::getIsWorldUnlocked(3); },
         [](bool v) { UserData::setUnlockedWorld(v, 3); }},
        {"world 0", kTitle + "unlock0stage", false, [] { return UserData::getIsWorldUnlocked(0); },
         [](bool v) { UserData::setUnlockedWorld(v, 0); }},
        {"character 3", kTitle + "character_3_unlocked", false, [] { return UserData::getIsCharacterUnlocked(3); },
         [](bool v) { UserData::setUnlockedCharacter(v, 3); }},
        {"rate popup", "show_rate_popup", true, [] { return game()->ShouldShowRatePopup(); },
         [](bool v) { game()->SetShouldShowRatePopup(v); }},
    };
}

class StoredKeys : public GameTest {};

TEST_F(StoredKeys, IntegerKeysHaveTheirDefaultsAndNamesOnAnEmptyStore) {
    for (const IntKey& key : intKeys()) {
        SCOPED_TRACE(key.what);
        // The store is not emptied between entries, so this also shows that no earlier entry wrote
        // under the key of this one.
        EXPECT_FALSE(store().hasKey(key.fullKey));
        EXPECT_EQ(key.read(), key.defaultValue);

        // The reader looks exactly under the full key...
        store().setIntegerForKey(key.fullKey, 4321);
        EXPECT_EQ(key.read(), 4321);
        // ...and the writer writes there, where the next start finds it.
        if (key.write) {
            // -17 differs from the 4321 stored above and from both defaults, 0 and 1, so a writer
            // that used another key would be noticed. It also shows that the value comes back
            // without being clamped.
            key.write(-17);
            restartStore();
            EXPECT_EQ(store().getIntegerForKey(key.fullKey, 0), -17);
            EXPECT_EQ(key.read(), -17);
        }
    }
}

TEST_F(StoredKeys, BooleanKeysHaveTheirDefaultsAndNamesOnAnEmptyStore) {
    for (const BoolKey& key : boolKeys()) {
        SCOPED_TRACE(key.what);
        EXPECT_FALSE(store().hasKey(key.fullKey));
        EXPECT_EQ(key.read(), key.defaultValue);

        // The opposite of the default is stored, because storing the default itself would look the
        // same as a reader that misses the key.
        store().setBoolForKey(key.fullKey, !key.defaultValue);
        EXPECT_EQ(key.read(), !key.defaultValue);
        key.write(key.defaultValue);
        restartStore();
        // The fallback is the opposite of the expected value, so a key that was never written
        // cannot pass.
        EXPECT_EQ(store().getBoolForKey(key.fullKey, !key.defaultValue), key.defaultValue);
    }
}

TEST_F(StoredKeys, FinishedGamesCountSurvivesARestartWithoutAFlush) {
    // The counter has no setter in the key table, so its writing side is checked here through two
    // increments on an empty store.
    game()->IncreaseGameEndTimes();
    game()->IncreaseGameEndTimes();
    restartStore();
    EXPECT_EQ(store().getIntegerForKey("game_end_timed", 0), 2);
    EXPECT_EQ(game()->GetGameEndTimes(), 2);
}

// The writes that no flush follows (volumes, finished games, the rate popup flag) are on the disk once they
// return: a process killed right after them, before any flush or orderly close, loses none of them.
TEST_F(StoredKeys, UnflushedWritesSurviveAKill) {
    restartStore();  // the child opens the file for itself: no open database crosses the fork
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Deriving gives the test a sound manager of its own on the stack, separate from any the
        // game uses.
        struct FreshSoundManager : SoundManager {};
        FreshSoundManager sound;
        sound.setMusicVolume(0.3f);
        sound.setSoundVolume(0.6f);
        game()->IncreaseGameEndTimes();
        game()->SetShouldShowRatePopup(false);
        // SIGKILL cannot be caught and runs no destructors or exit handlers, so whatever the
        // process still held in its own memory is lost. The child makes no assertions, because a
        // failure recorded in its copy of the test would never reach the parent.
        raise(SIGKILL);
        _exit(3);  // not reached
    }
    int status = 0;
    // The parent has to wait for the child to end before it opens the store, or it could read the
    // file before the writes were made.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Only death by SIGKILL counts. An earlier crash or the exit code 3 would mean that the writes
    // may not all have run.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    restartStore();
    // The fallback of -1 lies outside the volumes used here, so a missing key cannot be mistaken
    // for a stored one.
    EXPECT_FLOAT_EQ(store().getFloatForKey("music_volume", -1.f), 0.3f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("sound_volume", -1.f), 0.6f);
    EXPECT_EQ(game()->GetGameEndTimes(), 1);
    EXPECT_FALSE(game()->ShouldShowRatePopup());
}

TEST_F(StoredKeys, VolumesAreStoredWithoutTheTitle) {
    struct FreshSoundManager : SoundManager {};
    FreshSoundManager sound;
    sound.setMusicVolume(0.25f);
    sound.setSoundVolume(0.5f);
    restartStore();
    EXPECT_FLOAT_EQ(store().getFloatForKey("music_volume", -1.f), 0.25f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("sound_volume", -1.f), 0.5f);
    // The volumes belong to the keys without the title, so nothing may appear under the titled
    // name either.
    EXPECT_FALSE(store().hasKey(kTitle + "music_volume"));
}

TEST_F(StoredKeys, CurrentLevelIsRememberedUnderItsOwnKey) {
    game()->setCurrentLevel(7);
    EXPECT_EQ(game()->getCurrentLevel(), 7);
    restartStore();
    // This key has no title and is separate from the titled "current stage" in the table above.
    EXPECT_EQ(store().getIntegerForKey("current_level", 0), 7);
    // This fixture has no TearDown of its own, so the level is set back to 1 for the tests that
    // follow.
    game()->setCurrentLevel(1);
}

TEST_F(StoredKeys, EndlessBestScoreIsOneValueSeenFromBothSides) {
    for (EndlessMode difficulty : {EndlessMode::Easy, EndlessMode::Normal, EndlessMode::Hard}) {
        SCOPED_TRACE(toInt(difficulty));
        UserData::setBestScore(1200 + toInt(difficulty), difficulty);
        EXPECT_EQ(game()->getBestScoreForMode(GameMode::Endless, difficulty), 1200 + toInt(difficulty));
        // The second score is far below the first and still replaces it: the setters store what
        // they are given, and keeping only the higher score is left to the caller.
        game()->setBestScoreForMode(GameMode::Endless, difficulty, 99 + toInt(difficulty));
        EXPECT_EQ(UserData::getBestScore(difficulty), 99 + toInt(difficulty));
    }
    // The other modes keep their own values.
    EXPECT_EQ(game()->getBestScoreForMode(GameMode::Puzzle, EndlessMode::Easy), 0);
}

TEST_F(StoredKeys, PlayerSaveSlotsAreOpaqueTextsPerSlot) {
    EXPECT_EQ(UserData::getPlayerSaver(0), "");
    EXPECT_EQ(UserData::getPlayerSaver(2), "");
    // Quotes, a line break, a letter outside ASCII and a "%d" must come back unchanged, so the
    // text may not pass through the formatting that is applied to key names.
    const std::string save = "{\"egg\":3, \"name\":\"Zoë\"}\n%d";
    UserData::setPlayerSaver(2, save);
    EXPECT_EQ(UserData::getPlayerSaver(2), save);
    EXPECT_EQ(UserData::getPlayerSaver(1), "");
    // The slot number 2 sits in the middle of the key, which keeps the slots apart.
    EXPECT_EQ(store().getStringForKey(kTitle + "rtMuvB_27cL2OXZWUj", ""), save);
}

}  // namespace
