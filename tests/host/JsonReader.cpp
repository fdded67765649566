/*
 * Converts JSON text into self-contained Json trees in two steps: the library parses the whole
 * text, then treeOf copies the result node by node. Both the line reader and the file reader go
 * through parseJson, which turns library exceptions into a false return. The readers report that
 * as a non-fatal test failure, so the calling test runs on.
 */
#include "host/JsonReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace hosttest {

namespace {

// Object members keep their order in the file.
using Parsed = nlohmann::ordered_json;

Json treeOf(const Parsed& parsed) {
    Json out;
    switch (parsed.type()) {
        case Parsed::value_t::null: break;
        case Parsed::value_t::boolean:
            out.kind = Json::Kind::Bool;
            out.boolean = parsed.get<bool>();
            break;
        case Parsed::value_t::number_integer:
        case Parsed::value_t::number_unsigned:
        case Parsed::value_t::number_float:
            out.kind = Json::Kind::Number;
            // Integers become doubles too, so values beyond 2^53 may lose their last digits.
            out.number = parsed.get<double>();
            break;
        case Parsed::value_t::string:
            out.kind = Json::Kind::String;
            out.text = parsed.get<std::string>();
            break;
        case Parsed::value_t::array:
            out.kind = Json::Kind::Array;
            for (const Parsed& item : parsed) out.items.push_back(treeOf(item));
            break;
        case Parsed::value_t::object:
            out.kind = Json::Kind::Object;
            for (const auto& [key, value] : parsed.items()) {
                // Names and values grow together: operator[] uses a name's position as the index
                // of its value.
                out.names.push_back(key);
                out.values.push_back(treeOf(value));
            }
            break;
        default: break;  // binary values never come out of a text parse
    }
    return out;
}

}  // namespace

bool Json::has(const std::string& key) const { return std::find(names.begin(), names.end(), key) != names.end(); }

const Json& Json::operator[](const std::string& key) const {
    // Static because a reference to it is returned; its empty lists let chained lookups such as
    // node["children"].items work on absent members.
    static const Json kNull;
    auto it = std::find(names.begin(), names.end(), key);
    return it == names.end() ? kNull : values[size_t(it - names.begin())];
}

std::vector<std::string> Json::keys() const { return names; }

bool parseJson(const std::string& text, Json& out, std::string& error) {
    // Cleared first, so a failed parse leaves a null value, not the caller's earlier tree.
    out = Json{};
    try {
        out = treeOf(Parsed::parse(text));
        return true;
    } catch (const Parsed::exception& e) {
        error = e.what();
        return false;
    }
}

std::vector<Json> parseJsonLines(const std::string& text) {
    std::vector<Json> lines;
    std::istringstream in(text);
    // A final newline adds no extra line, but a blank line in between fails to parse and is
    // reported.
    for (std::string line; std::getline(in, line);) {
        Json json;
        std::string error;
        if (parseJson(line, json, error)) {
            lines.push_back(std::move(json));
        } else {
            ADD_FAILURE() << line << ": " << error;
        }
    }
    return lines;
}

Json readJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    // A file that cannot be opened leaves the buffer empty, and empty text is a parse error, so it
    // is reported below as well.
    buffer << in.rdbuf();
    Json json;
    std::string error;
    if (!parseJson(buffer.str(), json, error)) ADD_FAILURE() << path << ": " << error;
    return json;
}

}  // namespace hosttest
