#pragma once
// A stage as its designer keeps it: a text picture of the wall, one character a cell, under a header of
// "key: value" lines. Rows run top to bottom; a row that starts with a blank is an offset row (shifted by half
// a cell), and the cells of a row stand two characters apart so the picture shows the hexagonal packing:
//
//     caption: Butterfly
//     stepFall: 8
//
//     r r . . . . . . b b
//      r r . . # . . b b
//
// Lines starting with '#' before the first row are comments ('#' inside a row is a stone). A header value in
// double quotes keeps its blanks, and "\n" in a value is a line break.

#include <map>
#include <string>
#include <vector>

namespace stages {

struct StageRow {
    bool offset = false;  // shifted right by half a cell
    std::string cells;    // one character a cell, '.' for none
};

struct StageText {
    std::map<std::string, std::string> header;
    std::vector<StageRow> rows;  // top row first

    // The header value, or `fallback` when the key is absent.
    std::string value(const std::string& key, const std::string& fallback = "") const;
};

// Parses a text picture; false with a message naming the line when it is malformed (a header line without a
// colon, a row whose cells do not stand two characters apart, two neighbouring rows with the same offset).
bool parseStageText(const std::string& text, StageText& out, std::string& error);

// Picture code -> egg picture name, for the codes every stage may use; empty for an unknown code.
//   g green  r red  b blue  y yellow  v violet  p pink  a gray  o orange  k black
//   O solid orange  S star  T strip  E eye  L flower  G glass  W rainbow  # stone  X fossil
std::string pictureOfCode(char code);

}  // namespace stages
