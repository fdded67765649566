#pragma once
// The desktop's answer to "show the leaderboard": an overlay over the running screen listing the ten best
// results of the current mode's board (score, or time in the time trial, with the date each was played),
// titled by mode and difficulty. A tap anywhere or the back key closes it; nothing under it reacts meanwhile.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "host/Leaderboards.h"

namespace host {

class HighScoreTable : public engine::Node {
public:
    static constexpr int kTag = 1000;  // above every overlay of the game (z-order equal)
    static constexpr size_t kRows = 10;

    // The table of `entries` (any order), titled `title`; times are shown as minutes and seconds.
    static HighScoreTable* create(const std::string& title, const std::vector<LeaderboardEntry>& entries,
                                  bool keepsTimes);
    const char* getClassName() const override { return "HighScoreTable"; }

    // Lays a table over the running scene (replacing one already shown); nothing during a change of scene.
    static void show(const std::string& title, const std::vector<LeaderboardEntry>& entries, bool keepsTimes);
    // "ENDLESS PUZZLE · NORMAL" for the game state's current mode and difficulty.
    static std::string currentTitle();
    // "1234", or "01:35" for a time.
    static std::string resultText(long long result, bool keepsTimes);
    // "2026-01-01 00:31" from an entry's stored date; "-" without one.
    static std::string dateText(const std::string& isoDate);

    void close();

private:
    HighScoreTable() = default;
    bool init(const std::string& title, const std::vector<LeaderboardEntry>& entries, bool keepsTimes);
    bool closing_ = false;
};

}  // namespace host
