/*
 * Turns the plays of a stage into a weighted figure, and checks that lists of such figures rise.
 * `difficultyOf` works from play results alone, while `readFigures` gets finished figures back
 * from a written table for `risesWithin` and `startsAbove` to judge. Both checks append their
 * complaints to `why` and leave what it already holds, so one string can gather the messages of
 * several checks.
 */
#include "solver/StageDifficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

DifficultyFigure difficultyOf(const std::vector<StageResult>& planned, int seeds, const std::vector<StageResult>& greedy) {
    DifficultyFigure d;
    std::vector<const StageResult*> clearing;
    int lost = 0;
    for (size_t i = 0; i < planned.size(); ++i) {
        // `clearing` points into `planned`, which must stay unchanged until the averages are done.
        // A lost play past the first `seeds` counts neither here nor towards luck.
        if (planned[i].cleared) clearing.push_back(&planned[i]);
        else if (static_cast<int>(i) < seeds) ++lost;
    }
    // A stage none of the seeds clears is measured on its last play.
    if (clearing.empty() && !planned.empty()) clearing.push_back(&planned.back());
    d.cleared = !clearing.empty() && clearing.front()->cleared;
    // Without any planning play there is nothing to divide by: the figure stays 0 and the greedy
    // plays are not looked at.
    if (clearing.empty()) return d;
    for (const StageResult* play : clearing) {
        d.narrowness += std::clamp(play->narrowness, 0.0, 1.0);
        d.shots += play->shots;
        d.stomps += play->stomps;
        // A start room of 10 rows and a least room of 4 give 0.6. A play with no start room adds
        // no pressure but still counts in the mean.
        if (play->startRoom > 0.f) d.pressure += std::clamp(1.0 - play->leastRoom / play->startRoom, 0.0, 1.0);
    }
    const double n = static_cast<double>(clearing.size());
    d.narrowness /= n, d.shots /= n, d.stomps /= n, d.pressure /= n;
    // Needs `shots` to be the mean already: 25 shots give 0.5, and 100 or more give 1.
    d.length = std::sqrt(std::clamp(d.shots / 100.0, 0.0, 1.0));
    for (const StageResult& play : greedy) {
        if (play.cleared) {
            // Against a mean of 20 shots, a greedy win in 30 adds 0.25 and one in 40 or more adds
            // 0.5. A loss with 60 % progress adds 0.7, so no loss counts less than a win.
            const double more = d.shots > 0 ? (play.shots - d.shots) / d.shots : 0.0;
            d.planning += 0.5 * std::clamp(more, 0.0, 1.0);
        } else {
            d.planning += 0.5 + 0.5 * (1.0 - play.progress());
        }
    }
    if (!greedy.empty()) d.planning /= static_cast<double>(greedy.size());
    const int played = std::min<int>(seeds, static_cast<int>(planned.size()));
    d.luck = played > 0 ? static_cast<double>(lost) / played : 0.0;
    // The weights add up to 100 and each share lies in 0..1, which keeps the figure in 0..100.
    // Shares of 0.5, 0.5, 0.6, 0.25 and 0 give 15 + 10 + 12 + 5 + 0 = 42.
    d.figure = 30 * d.narrowness + 20 * d.length + 20 * d.pressure + 20 * d.planning + 10 * d.luck;
    return d;
}

namespace {
// `format` must take a string, a number, a string and a number, in that order; text beyond 239
// characters is cut.
std::string formatted(const char* format, const std::string& a, double x, const std::string& b, double y) {
    char line[240];
    std::snprintf(line, sizeof line, format, a.c_str(), x, b.c_str(), y);
    return line;
}
}  // namespace

bool risesWithin(const std::vector<StageFigure>& stages, double tolerance, std::string& why) {
    bool ok = true;
    // Each stage against the stages just before it (their mean: one lucky stage does not set the bar).
    for (size_t i = 1; i < stages.size(); ++i) {
        // The test keeps the unsigned subtraction from wrapping: stage index 1 is held against
        // index 0 alone, index 5 against 2 to 4.
        const size_t from = i >= kRecentStages ? i - kRecentStages : 0;
        double recent = 0;
        for (size_t j = from; j < i; ++j) recent += stages[j].figure;
        recent /= static_cast<double>(i - from);
        if (stages[i].figure < recent - tolerance) {
            why += formatted("%s (%.1f) is easier than the stages before it (%s on, %.1f on average)\n", stages[i].name,
                             stages[i].figure, stages[from].name, recent);
            ok = false;
        }
    }
    // And each third of the difficulty harder on average than the third before it.
    const size_t n = stages.size();
    double previous = 0;
    for (size_t third = 0; third < 3 && n >= 3; ++third) {
        // Rounding down still covers every stage once: ten stages split into 0-2, 3-5 and 6-9.
        // With at least three stages no third is empty, so the mean can be taken.
        const size_t begin = third * n / 3, end = (third + 1) * n / 3;
        double mean = 0;
        for (size_t j = begin; j < end; ++j) mean += stages[j].figure;
        mean /= static_cast<double>(end - begin);
        // The tolerance plays no part here, and an equal mean already breaks the rule.
        if (third > 0 && mean <= previous) {
            why += formatted("the stages from %s on (%.1f on average) are not harder than the third before them%s (%.1f)\n",
                             stages[begin].name, mean, "", previous);
            ok = false;
        }
        previous = mean;
    }
    return ok;
}

bool startsAbove(const std::vector<StageFigure>& easier, const std::vector<StageFigure>& harder, bool atLeastMiddle,
                 double tolerance, std::string& why) {
    if (easier.empty() || harder.empty()) {
        why += "a difficulty has no stages\n";
        return false;
    }
    const StageFigure& first = harder.front();
    if (atLeastMiddle) {
        // The lower middle for an even count: index 4 of ten stages.
        const StageFigure& middle = easier[(easier.size() - 1) / 2];
        if (first.figure >= middle.figure - tolerance) return true;
        why += formatted("%s (%.1f) is easier than the middle stage %s (%.1f)\n", first.name, first.figure, middle.name,
                         middle.figure);
        return false;
    }
    const StageFigure& last = easier.back();
    if (first.figure > last.figure) return true;
    why += formatted("%s (%.1f) is not harder than %s (%.1f)\n", first.name, first.figure, last.name, last.figure);
    return false;
}

bool readFigures(const std::string& path, std::vector<StageFigure>& out) {
    std::ifstream in(path);
    if (!in) return false;
    out.clear();
    for (std::string line; std::getline(in, line);) {
        // "| easy_stage_01 | yes | ... | 29.9 |": the name first, the figure last.
        if (line.rfind("| ", 0) != 0 || line.find("_stage_") == std::string::npos) continue;
        std::vector<std::string> cells;
        // Dropping the leading bar keeps an empty cell from coming first, where the name is
        // expected.
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            // A blank cell ends up empty here: `npos` as the count erases everything, and the next
            // line's `npos + 1` wraps to 0.
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        if (cells.size() < 2) continue;
        out.push_back({cells.front(), std::atof(cells.back().c_str())});
    }
    // A file that opens but holds no stage row counts as unreadable too.
    return !out.empty();
}
