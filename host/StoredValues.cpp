/*
 * Turns the values of a key-value store into the text of `stored` lines and back. On the recording
 * side storedLines writes one line for a value; on the replay side checkStored judges the words of
 * a line and applyStored puts them into a store. applyStored reports no errors, so its words have
 * to pass checkStored first. Keys and string values travel percent-encoded, which keeps each of
 * them one word that the script's splitting and comment rules leave whole.
 */
#include "host/StoredValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/KeyValueStore.h"

namespace host {

namespace {

// '"' too, so that "" can stand for the empty string.
bool needsEscape(unsigned char c) { return c <= 0x20 || c >= 0x7f || c == '%' || c == '#' || c == '"'; }
// Cannot be mistaken for encoded text: percentEncoded writes a real '"' as %22, so a bare pair of
// quotes stands for the empty string alone.
constexpr const char* kEmpty = "\"\"";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool validEncoding(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // Both digits must lie inside the text: "%4" fails because 0 + 2 reaches its size of 2,
        // while "%41" passes.
        if (i + 2 >= text.size() || hexDigit(text[i + 1]) < 0 || hexDigit(text[i + 2]) < 0) return false;
        i += 2;
    }
    return true;
}

// Nine significant digits are enough for a float to read back as exactly the same value.
std::string floatText(float value) {
    char out[32];
    std::snprintf(out, sizeof out, "%.9g", static_cast<double>(value));
    return out;
}

}  // namespace

std::string percentEncoded(const std::string& text) {
    std::string out;
    // Taken as unsigned, bytes from 0x80 up compare as large values and print as two hex digits,
    // so UTF-8 text is escaped byte by byte.
    for (unsigned char c : text) {
        if (!needsEscape(c)) {
            out += static_cast<char>(c);
            continue;
        }
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", c);
        out += escape;
    }
    return out;
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "%41" gives 4 * 16 + 1 = 65, the letter A. A '%' without two hex digits after it is kept
        // as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> storedLines(engine::KeyValueStore& store) {
    const engine::ValueMap values = store.toValueMap();
    std::vector<std::string> keys;
    for (const auto& [key, value] : values) keys.push_back(key);
    // Sorted, so that equal stores give equal lines whatever order the map hands out its keys.
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> lines;
    for (const std::string& key : keys) {
        const engine::Value& value = values.at(key);
        std::string type, text;
        switch (value.getType()) {
            case engine::Value::Type::Bool: type = "bool", text = value.asBool() ? "1" : "0"; break;
            case engine::Value::Type::Int: type = "int", text = std::to_string(value.asInt()); break;
            case engine::Value::Type::Double: type = "float", text = floatText(value.asFloat()); break;
            case engine::Value::Type::String: type = "string", text = percentEncoded(value.asString()); break;
            // Values of other types have no `stored` form and are left out.
            default: continue;
        }
        // An empty string still needs a word of its own.
        lines.push_back(type + " " + percentEncoded(key) + " " + (text.empty() ? kEmpty : text));
    }
    return lines;
}

std::string checkStored(const std::vector<std::string>& words) {
    if (words.size() != 3) return "stored needs TYPE KEY VALUE";
    const std::string& type = words[0];
    const std::string& value = words[2];
    if (!validEncoding(words[1]) || !validEncoding(value)) return "stored: a bad %XX escape";
    if (type == "string" && value == kEmpty) return "";
    const char* end = value.data() + value.size();
    if (type == "bool") {
        if (value != "0" && value != "1") return "stored bool takes 0 or 1";
    } else if (type == "int") {
        int number = 0;
        auto result = std::from_chars(value.data(), end, number);
        // from_chars stops at the first character it cannot use, so the whole word counts only
        // when the pointer reached the end: "12x" reads 12 and is still refused. A number too
        // large for an int is refused through `ec`.
        if (result.ec != std::errc() || result.ptr != end) return "stored int takes a whole number";
    } else if (type == "float") {
        float number = 0;
        auto result = std::from_chars(value.data(), end, number);
        if (result.ec != std::errc() || result.ptr != end) return "stored float takes a number";
    } else if (type != "string") {
        return "stored takes bool, int, float or string, not '" + type + "'";
    }
    return "";
}

void applyStored(const std::vector<std::string>& words, engine::KeyValueStore& store) {
    const std::string key = percentDecoded(words[1]);
    const std::string& type = words[0];
    const std::string& value = words[2];
    if (type == "bool") {
        store.setBoolForKey(key, value == "1");
    } else if (type == "int") {
        // atoi cannot report an overflow or stray characters; checkStored has already turned those
        // away.
        store.setIntegerForKey(key, std::atoi(value.c_str()));
    } else if (type == "float") {
        float number = 0;
        std::from_chars(value.data(), value.data() + value.size(), number);
        store.setFloatForKey(key, number);
    } else {
        // The marker is compared before decoding: a string that really consists of two quotes
        // arrives as %22%22 and must not become empty.
        store.setStringForKey(key, value == kEmpty ? "" : percentDecoded(value));
    }
}

}  // namespace host
