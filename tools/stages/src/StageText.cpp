/*
 * Turns a designer's text picture into a StageText and maps cell codes to picture names. The
 * parser makes one pass over the lines: header entries up to the first blank line after at least
 * one entry, then rows to the end. It resets its output first and stops at the first error, so
 * after a failure the output may hold a partial stage. Cell codes are stored unchecked; an unknown
 * one shows only when pictureOfCode returns an empty name.
 */
#include "StageText.h"

#include <sstream>

namespace stages {
namespace {

std::string trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// A header value: a value in double quotes keeps its blanks; "\n" stands for a line break.
std::string headerValue(const std::string& raw) {
    std::string v = trim(raw);
    // Trimming comes before the quotes are removed, so blanks inside them survive. The size test
    // keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        // Any other backslash is copied unchanged.
        if (v[i] == '\\' && i + 1 < v.size() && v[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(v[i]);
        }
    }
    return out;
}

}  // namespace

std::string StageText::value(const std::string& key, const std::string& fallback) const {
    auto it = header.find(key);
    return it == header.end() ? fallback : it->second;
}

bool parseStageText(const std::string& text, StageText& out, std::string& error) {
    out = StageText{};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool inRows = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a Windows line end, which would otherwise be read
        // as part of the row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inRows) {
            if (trim(line).empty()) {
                if (!out.header.empty()) inRows = true;
                continue;
            }
            if (line[0] == '#') continue;
            // Splits at the first colon, so a value may contain more of them.
            const auto colon = line.find(':');
            if (colon == std::string::npos) return fail("a header line needs \"key: value\"");
            const std::string key = trim(line.substr(0, colon));
            if (key.empty()) return fail("a header line needs a key");
            // emplace does not overwrite; its false result reveals a repeated key.
            if (!out.header.emplace(key, headerValue(line.substr(colon + 1))).second) return fail("\"" + key + "\" twice");
            continue;
        }
        if (trim(line).empty()) continue;  // blank lines between or after rows
        StageRow row;
        row.offset = line[0] == ' ';
        const size_t first = row.offset ? 1 : 0;
        for (size_t i = first; i < line.size(); ++i) {
            // Positions count from the first cell: " r #" is an offset row with cells at
            // characters 1 and 3, stored as "r#". One trailing blank passes as a gap, a second is
            // reported as a missing cell.
            const bool cellColumn = (i - first) % 2 == 0;
            if (cellColumn) {
                if (line[i] == ' ') return fail("a cell is missing at character " + std::to_string(i + 1));
                row.cells.push_back(line[i]);
            } else if (line[i] != ' ') {
                return fail("cells stand two characters apart (character " + std::to_string(i + 1) + ")");
            }
        }
        // Compares with the last stored row, so blank lines between rows do not restart the
        // alternation.
        if (!out.rows.empty() && out.rows.back().offset == row.offset)
            return fail("neighbouring rows must differ in offset");
        out.rows.push_back(std::move(row));
    }
    if (out.rows.empty()) {
        error = "the picture has no rows";
        return false;
    }
    return true;
}

std::string pictureOfCode(char code) {
    static const std::map<char, std::string> pictures = {
        {'g', "ball_green.png"},        {'r', "ball_red.png"},       {'b', "ball_blue.png"},
        {'y', "ball_yellow.png"},       {'v', "ball_violet.png"},    {'p', "ball_pink.png"},
        {'a', "ball_gray.png"},         {'o', "ball_orange.png"},    {'k', "ball_black.png"},
        {'O', "ball_orange_solid.png"}, {'S', "ball_blue_star.png"}, {'T', "ball_brown_strip.png"},
        {'E', "ball_eye.png"},          {'L', "ball_flower.png"},    {'G', "ball_glass.png"},
        {'W', "ball_rainbow.png"},      {'#', "ball_stone.png"},     {'X', "ball_fossil.png"},
    };
    auto it = pictures.find(code);
    return it == pictures.end() ? "" : it->second;
}

}  // namespace stages
