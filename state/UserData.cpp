/*
 * Keeps the player's settings, unlocks, coins, saves and best scores in the engine's key-value
 * store. The named accessors pass a short key name to the typed setValueKey, getValueKey,
 * getBoolKey and getStringKey, which put the game's title in front through fullKey. Setters flush
 * at once, so a value is handed on for saving before the call returns. Nothing is cached here:
 * each getter asks the store and falls back to its default when the key is absent.
 */
#include "state/UserData.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "common/Version.h"
#include "engine/KeyValueStore.h"

namespace {

// Key names, as stored after the title.
constexpr const char* kMusicSwitch = "IsMusicInGame";
// These names are part of the saved data. After a rename the getters would miss values stored
// earlier and return their defaults.
constexpr const char* kVibratorSwitch = "should_vibrator";
constexpr const char* kCurrentStage = "current stage";
constexpr const char* kWorldUnlocked = "unlock%dstage";
constexpr const char* kCharacterUnlocked = "character_%d_unlocked";
constexpr const char* kCoinTotal = "zxc908KLmno_5172QT6F";
constexpr const char* kPlayerSave = "rtMuvB_27cL%dOXZWUj";
constexpr const char* kBestScoreOfDifficulty = "best_score_%d";
constexpr const char* kBestScore = "best_score";

constexpr int kAlwaysUnlockedWorld = 1;
constexpr int kAlwaysUnlockedCharacters[] = {1, 2};

engine::KeyValueStore& store() { return *engine::KeyValueStore::getInstance(); }

}  // namespace

// The typed accessors already call this, so they must be given the bare name; a full key would
// carry the title twice.
std::string UserData::fullKey(const std::string& name) { return std::string(pellomar::kGameName) + name; }

// Replaces only the first %d and returns a name without one unchanged: "unlock%dstage" with 3
// becomes "unlock3stage".
std::string UserData::numberedName(const std::string& name, int number) {
    const std::string::size_type at = name.find("%d");
    if (at == std::string::npos) return name;
    return name.substr(0, at) + std::to_string(number) + name.substr(at + 2);
}

std::string UserData::fullKey(const std::string& name, int number) { return fullKey(numberedName(name, number)); }

void UserData::setValueKey(std::string key, int value) {
    store().setIntegerForKey(fullKey(key), value);
    store().flush();
}

int UserData::getValueKey(std::string key, int defaultValue) {
    return store().getIntegerForKey(fullKey(key), defaultValue);
}

// The value's type selects the overload. A double such as 0.5 is ambiguous between int, float and
// bool, so write 0.5f.
void UserData::setValueKey(std::string key, float value) {
    store().setFloatForKey(fullKey(key), value);
    store().flush();
}

float UserData::getValueKey(std::string key, float defaultValue) {
    return store().getFloatForKey(fullKey(key), defaultValue);
}

void UserData::setValueKey(std::string key, bool value) {
    store().setBoolForKey(fullKey(key), value);
    store().flush();
}

bool UserData::getBoolKey(std::string key, bool defaultValue) {
    return store().getBoolForKey(fullKey(key), defaultValue);
}

// Pass a real std::string: a bare string literal would select the bool overload, since pointer to
// bool is a built-in conversion.
void UserData::setValueKey(std::string key, std::string value) {
    store().setStringForKey(fullKey(key), value);
    store().flush();
}

std::string UserData::getStringKey(std::string key, std::string defaultValue) {
    return store().getStringForKey(fullKey(key), defaultValue);
}

void UserData::setIsplayMusic(bool on) { setValueKey(kMusicSwitch, on); }
bool UserData::isMusicPlay() { return getBoolKey(kMusicSwitch, true); }

void UserData::setUseVibrator(bool on) { setValueKey(kVibratorSwitch, on); }
bool UserData::isUseVibrator() { return getBoolKey(kVibratorSwitch, true); }

void UserData::setCurrentStage(int stage) { setValueKey(kCurrentStage, stage); }
int UserData::getCurrentStage() { return getValueKey(kCurrentStage, 1); }

void UserData::setUnlockedWorld(bool unlocked, int world) {
    setValueKey(numberedName(kWorldUnlocked, world), unlocked);
}

// World 1 is answered without reading the store, so storing false for it does not lock it.
bool UserData::getIsWorldUnlocked(int world) {
    if (world == kAlwaysUnlockedWorld) return true;
    return getBoolKey(numberedName(kWorldUnlocked, world), false);
}

void UserData::setUnlockedCharacter(bool unlocked, int character) {
    setValueKey(numberedName(kCharacterUnlocked, character), unlocked);
}

// Characters 1 and 2 are open whatever is stored; the others stay locked until
// setUnlockedCharacter saves true.
bool UserData::getIsCharacterUnlocked(int character) {
    for (int always : kAlwaysUnlockedCharacters) {
        if (character == always) return true;
    }
    return getBoolKey(numberedName(kCharacterUnlocked, character), false);
}

void UserData::setTotalCoint(int total) { setValueKey(kCoinTotal, total); }
int UserData::getTotalCoin() { return getValueKey(kCoinTotal, 0); }

// The sum is taken in 64 bits and clamped so that it cannot wrap: 2147483000 + 1000 is stored as
// 2147483647. A negative amount takes coins away.
void UserData::addBonusCoin(int amount) {
    const int64_t sum = static_cast<int64_t>(getTotalCoin()) + amount;
    const int64_t lowest = std::numeric_limits<int32_t>::min();
    const int64_t highest = std::numeric_limits<int32_t>::max();
    setTotalCoint(static_cast<int>(sum < lowest ? lowest : (sum > highest ? highest : sum)));
}

void UserData::setPlayerSaver(int slot, std::string data) {
    setValueKey(numberedName(kPlayerSave, slot), std::move(data));
}

// An unused slot gives an empty string, so a caller cannot tell it from a slot saved with empty
// data.
std::string UserData::getPlayerSaver(int slot) { return getStringKey(numberedName(kPlayerSave, slot), ""); }

// Overwrites without comparing, so the caller must check that the score is higher. Hard is stored
// under "best_score_2".
void UserData::setBestScore(int score, EndlessMode difficulty) {
    setValueKey(numberedName(kBestScoreOfDifficulty, toInt(difficulty)), score);
}

int UserData::getBestScore(EndlessMode difficulty) {
    return getValueKey(numberedName(kBestScoreOfDifficulty, toInt(difficulty)), 0);
}

// This score has a key of its own; saving it leaves the per-difficulty scores alone, and the
// reverse.
void UserData::setBestScore(int score) { setValueKey(kBestScore, score); }
int UserData::getBestScore() { return getValueKey(kBestScore, 0); }
