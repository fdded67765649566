#pragma once
// The record of the game being played (mode, difficulty, stage, score, per-game statistics), the per-difficulty
// answers the boards ask for, and the few progress values that belong to the game: best scores, the fossil
// stage reached, finished games and the rate popup flag.

#include <cstdint>
#include <string>

#include "state/GameTypes.h"

class GameManager {
public:
    static GameManager* getInstance();
    virtual ~GameManager() = default;

    virtual EndlessMode getCurrentDifficulty() const { return currentDifficulty_; }
    virtual void setCurrentDifficulty(EndlessMode difficulty) { currentDifficulty_ = difficulty; }
    virtual GameMode getGameMode() const { return gameMode_; }
    virtual void setGameMode(GameMode mode) { gameMode_ = mode; }
    virtual int getCurrentLevel() const { return currentLevel_; }
    virtual int getCurrentScore() const { return currentScore_; }
    virtual void setCurrentScore(int score) { currentScore_ = score; }
    virtual int64_t getGameTime() const { return gameTime_; }
    virtual void setGameTime(int64_t seconds) { gameTime_ = seconds; }
    virtual int getBestComboName() const { return bestCombo_; }
    virtual void setBestComboName(int combo) { bestCombo_ = combo; }
    virtual int getBabiesHatched() const { return babiesHatched_; }
    virtual void setBabiesHatched(int babies) { babiesHatched_ = babies; }
    virtual int getWhirleyWatched() const { return whirleyWatched_; }
    virtual void setWhirleyWatched(int visitors) { whirleyWatched_ = visitors; }

    // Also remembers the level in the store.
    void setCurrentLevel(int level);

    // Per-difficulty answers for the current difficulty (see the tables in GameManager.cpp).
    int getStartBallNumber() const;
    // The argument is not used: the wall speed always follows the current difficulty.
    float getBaseSpeedByMode(EndlessMode mode) const;
    int getMaximumStageByDifficulty(EndlessMode difficulty) const;

    int getBestScoreForMode(GameMode mode, EndlessMode difficulty) const;
    void setBestScoreForMode(GameMode mode, EndlessMode difficulty, int score);
    int GetCurrentFossilStage(EndlessMode difficulty) const;
    void setCurrentFossilStage(int stage, EndlessMode difficulty);
    int GetGameEndTimes() const;
    void IncreaseGameEndTimes();
    bool ShouldShowRatePopup() const;
    void SetShouldShowRatePopup(bool show);

    // The leaderboard of the current mode and difficulty; empty when there is none.
    std::string getCurrentLeaderBoardNameByCurrentMode() const;

    // "Round: N" and the stage's name, for the puzzle mode.
    std::string getTextByLevel(int round) const;
    // The fossil's name and "Fragment#k", for the fossil mode.
    std::string getFossilTextByLevel(int level) const;

    // A board starts: its clock starts now and the per-game statistics go back to 0.
    void resetEndingParameters();

    // The stored key of a best score (the endless one carries the game's title in front).
    static std::string bestScoreKey(GameMode mode, EndlessMode difficulty);

protected:
    GameManager() = default;

private:
    EndlessMode currentDifficulty_ = EndlessMode::Easy;
    GameMode gameMode_ = GameMode::Endless;
    int currentLevel_ = 1;
    int currentScore_ = 0;
    int64_t gameTime_ = 0;
    int bestCombo_ = 0;
    int babiesHatched_ = 0;
    int whirleyWatched_ = 0;
};
