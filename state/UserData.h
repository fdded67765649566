#pragma once
// The game's settings and progress in the key-value store. Every key carries the game's title in front
// ("Pellomar Brisquet" + name, nothing between); a name holding "%d" is formatted with its number first.
// Every write goes straight to the store and is flushed.

#include <string>
#include <utility>

#include "state/GameTypes.h"

class UserData {
public:
    UserData() = delete;

    // The store key of a name, and of a name holding "%d" formatted with `number`.
    static std::string fullKey(const std::string& name);
    static std::string fullKey(const std::string& name, int number);
    // A name holding "%d" with the number in its place (plain decimal), without the title.
    static std::string numberedName(const std::string& name, int number);

    // Typed access under the title-prefixed key.
    static void setValueKey(std::string key, int value);
    static int getValueKey(std::string key, int defaultValue);
    static void setValueKey(std::string key, float value);
    static float getValueKey(std::string key, float defaultValue);
    static void setValueKey(std::string key, bool value);
    static bool getBoolKey(std::string key, bool defaultValue);
    static void setValueKey(std::string key, std::string value);
    // A text literal is a text, not a boolean.
    static void setValueKey(std::string key, const char* value) { setValueKey(std::move(key), std::string(value)); }
    static std::string getStringKey(std::string key, std::string defaultValue);

    // Sound switch: off silences music and effects alike.
    static void setIsplayMusic(bool on);
    static bool isMusicPlay();
    static void setUseVibrator(bool on);
    static bool isUseVibrator();

    static void setCurrentStage(int stage);
    static int getCurrentStage();
    // World 1 is always unlocked.
    static void setUnlockedWorld(bool unlocked, int world);
    static bool getIsWorldUnlocked(int world);
    // Characters 1 and 2 are always unlocked.
    static void setUnlockedCharacter(bool unlocked, int character);
    static bool getIsCharacterUnlocked(int character);

    static void setTotalCoint(int total);
    static int getTotalCoin();
    // Adds to the coin total (a negative amount lowers it, below zero too); the sum saturates at the
    // limits of a 32-bit total instead of wrapping.
    static void addBonusCoin(int amount);

    // Player-save slots: opaque texts.
    static void setPlayerSaver(int slot, std::string data);
    static std::string getPlayerSaver(int slot);

    // The endless best score of a difficulty: the same stored value as GameManager's endless best score.
    static void setBestScore(int score, EndlessMode difficulty);
    static int getBestScore(EndlessMode difficulty);
    static void setBestScore(int score);
    static int getBestScore();
};
