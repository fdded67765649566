#include "host/JsonReader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hosttest {

namespace {

class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {}

    bool document(Json& out, std::string& error) {
        skipBlanks();
        if (!value(out)) {
            error = error_ + " at offset " + std::to_string(pos_);
            return false;
        }
        skipBlanks();
        if (pos_ != s_.size()) {
            error = "trailing text at offset " + std::to_string(pos_);
            return false;
        }
        return true;
    }

private:
    bool fail(const char* what) {
        error_ = what;
        return false;
    }
    void skipBlanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
    }
    bool literal(const char* word) {
        const std::string w(word);
        if (s_.compare(pos_, w.size(), w) != 0) return fail("bad literal");
        pos_ += w.size();
        return true;
    }
    bool value(Json& out) {
        if (pos_ >= s_.size()) return fail("unexpected end");
        const char c = s_[pos_];
        if (c == '{') return object(out);
        if (c == '[') return array(out);
        if (c == '"') {
            out.kind = Json::Kind::String;
            return string(out.text);
        }
        if (c == 't') { out.kind = Json::Kind::Bool; out.boolean = true; return literal("true"); }
        if (c == 'f') { out.kind = Json::Kind::Bool; out.boolean = false; return literal("false"); }
        if (c == 'n') { out.kind = Json::Kind::Null; return literal("null"); }
        return numberValue(out);
    }
    bool numberValue(Json& out) {
        const size_t start = pos_;
        if (s_[pos_] == '-') ++pos_;
        if (pos_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[pos_]))) return fail("bad number");
        if (s_[pos_] == '0') {
            ++pos_;
        } else {
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (pos_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[pos_]))) return fail("bad fraction");
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (pos_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[pos_]))) return fail("bad exponent");
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        }
        out.kind = Json::Kind::Number;
        out.number = std::strtod(s_.substr(start, pos_ - start).c_str(), nullptr);
        return true;
    }
    bool string(std::string& out) {
        ++pos_;  // opening quote
        while (pos_ < s_.size()) {
            const char c = s_[pos_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) break;
            const char e = s_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    if (pos_ + 4 > s_.size()) return fail("short \\u escape");
                    const long code = std::strtol(s_.substr(pos_, 4).c_str(), nullptr, 16);
                    pos_ += 4;
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else {
                        out += '?';  // the program only escapes control characters
                    }
                    break;
                }
                default: return fail("bad escape");
            }
        }
        return fail("unterminated string");
    }
    bool array(Json& out) {
        out.kind = Json::Kind::Array;
        ++pos_;
        skipBlanks();
        if (pos_ < s_.size() && s_[pos_] == ']') { ++pos_; return true; }
        while (true) {
            skipBlanks();
            Json item;
            if (!value(item)) return false;
            out.items.push_back(std::move(item));
            skipBlanks();
            if (pos_ >= s_.size()) return fail("unterminated array");
            if (s_[pos_] == ',') { ++pos_; continue; }
            if (s_[pos_] == ']') { ++pos_; return true; }
            return fail("expected , or ]");
        }
    }
    bool object(Json& out) {
        out.kind = Json::Kind::Object;
        ++pos_;
        skipBlanks();
        if (pos_ < s_.size() && s_[pos_] == '}') { ++pos_; return true; }
        while (true) {
            skipBlanks();
            if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a key");
            std::string key;
            if (!string(key)) return false;
            skipBlanks();
            if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected :");
            ++pos_;
            skipBlanks();
            Json item;
            if (!value(item)) return false;
            out.members.emplace_back(std::move(key), std::move(item));
            skipBlanks();
            if (pos_ >= s_.size()) return fail("unterminated object");
            if (s_[pos_] == ',') { ++pos_; continue; }
            if (s_[pos_] == '}') { ++pos_; return true; }
            return fail("expected , or }");
        }
    }

    const std::string& s_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

bool Json::has(const std::string& key) const {
    for (const auto& [name, item] : members) {
        if (name == key) return true;
    }
    return false;
}

const Json& Json::operator[](const std::string& key) const {
    static const Json kNull;
    for (const auto& [name, item] : members) {
        if (name == key) return item;
    }
    return kNull;
}

std::vector<std::string> Json::keys() const {
    std::vector<std::string> names;
    for (const auto& member : members) names.push_back(member.first);
    return names;
}

bool parseJson(const std::string& text, Json& out, std::string& error) {
    out = Json{};
    return Parser(text).document(out, error);
}

std::vector<Json> parseJsonLines(const std::string& text) {
    std::vector<Json> lines;
    std::istringstream in(text);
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
    buffer << in.rdbuf();
    Json json;
    std::string error;
    if (!parseJson(buffer.str(), json, error)) ADD_FAILURE() << path << ": " << error;
    return json;
}

}  // namespace hosttest
