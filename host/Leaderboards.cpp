/*
 * Keeps leaderboard results in plain text files. appendLeaderboardEntry adds a line stamped by
 * isoDate, readLeaderboard turns the lines back into entries through parseLine, and bestEntries
 * ranks such a list in memory without touching the file.
 */
#include "host/Leaderboards.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace host {

namespace {

bool parseLine(const std::string& line, LeaderboardEntry& entry) {
    std::istringstream words(line);
    std::string score, date, extra;
    if (!(words >> score)) return false;
    // A missing date leaves both strings empty and is accepted; a third word rejects the line.
    words >> date >> extra;
    if (!extra.empty()) return false;
    const char* end = score.data() + score.size();
    const auto result = std::from_chars(score.data(), end, entry.score);
    // The whole word must be a number in range: "12x" stops at the x and fails.
    if (result.ec != std::errc() || result.ptr != end) return false;
    entry.date = date;
    return true;
}

}  // namespace

std::string isoDate(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::vector<LeaderboardEntry> readLeaderboard(const std::string& path) {
    std::vector<LeaderboardEntry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        LeaderboardEntry entry;
        if (parseLine(line, entry)) entries.push_back(entry);
    }
    return entries;
}

bool appendLeaderboardEntry(const std::string& path, long long score, std::time_t when) {
    std::ofstream out(path, std::ios::app);
    out << score << ' ' << isoDate(when) << '\n';
    // Pushes the buffered line out first, so that a failed write shows in the returned state.
    out.flush();
    return static_cast<bool>(out);
}

std::vector<LeaderboardEntry> bestEntries(std::vector<LeaderboardEntry> entries, bool lowerIsBetter, size_t count) {
    std::stable_sort(entries.begin(), entries.end(), [lowerIsBetter](const LeaderboardEntry& a, const LeaderboardEntry& b) {
        return lowerIsBetter ? a.score < b.score : a.score > b.score;
    });
    // Only ever shortens; a list with fewer than `count` entries stays as it is.
    if (entries.size() > count) entries.resize(count);
    return entries;
}

}  // namespace host
