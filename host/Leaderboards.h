#pragma once
// The desktop's leaderboard files: one file per leaderboard, one submitted result a line, "<score> <date>" with
// the date as an ISO 8601 UTC time ("2026-01-01T00:31:06Z"). Lines of older files hold the score alone: they
// still read, with no date.

#include <ctime>
#include <string>
#include <vector>

namespace host {

struct LeaderboardEntry {
    long long score = 0;
    std::string date;  // empty when the line had none
};

// Every readable line of the file, in file order (a missing file has none; an unreadable line is skipped).
std::vector<LeaderboardEntry> readLeaderboard(const std::string& path);
// One line for a result submitted at `when`; false when it could not be written.
bool appendLeaderboardEntry(const std::string& path, long long score, std::time_t when);
// The `count` best entries, best first: the highest scores, or the lowest when `lowerIsBetter` (times);
// entries with equal results keep their file order.
std::vector<LeaderboardEntry> bestEntries(std::vector<LeaderboardEntry> entries, bool lowerIsBetter, size_t count);
// "2026-01-01T00:31:06Z".
std::string isoDate(std::time_t when);

}  // namespace host
