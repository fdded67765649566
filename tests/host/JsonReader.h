#pragma once
// What the desktop program writes (dumps, call logs, the store), parsed strictly by nlohmann and held as a tree
// whose absent members read as null, for the program tests to check.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hosttest {

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<Json> items;                            // arrays
    std::vector<std::string> names;  // objects: member names in file order,
    std::vector<Json> values;        // and their values

    bool has(const std::string& key) const;
    // The member, or a null value when absent.
    const Json& operator[](const std::string& key) const;
    const Json& operator[](size_t index) const { return items.at(index); }
    std::vector<std::string> keys() const;
};

// Parses one JSON text (surrounding blanks allowed). False with `error` on anything malformed or trailing.
bool parseJson(const std::string& text, Json& out, std::string& error);

// One JSON value a line, as in the call log; a line that does not parse is a test failure and is left out.
std::vector<Json> parseJsonLines(const std::string& text);
// The JSON text in `path`; a file that does not parse is a test failure and gives a null value.
Json readJsonFile(const std::string& path);

}  // namespace hosttest
