#pragma once
// Helpers for the data-layer tests: a scratch folder that removes itself and a log capture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace datatest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellomar-data-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes a file below the folder, creating its subfolders.
    std::string write(const std::string& name, const std::string& contents) const {
        std::filesystem::path p = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << contents;
        return p.string();
    }

private:
    std::string path_;
};

// Collects every log line while alive and keeps stderr quiet.
class LogCapture {
public:
    LogCapture() {
        engine::setLogToStderr(false);
        id_ = engine::addLogSink([this](const std::string&, const std::string& text) { lines.push_back(text); });
    }
    ~LogCapture() {
        engine::removeLogSink(id_);
        engine::setLogToStderr(true);
    }
    bool contains(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// A damaged input and a word its error message must contain.
struct BrokenInput {
    const char* label;
    std::string text;
    const char* reasonPart;
};

// Runs `parse(text, &error)` on each input: each must fail with a message naming its fault.
template <typename Parse>
void expectEachRejected(const std::vector<BrokenInput>& inputs, Parse parse) {
    for (const BrokenInput& input : inputs) {
        SCOPED_TRACE(input.label);
        std::string error;
        EXPECT_FALSE(parse(input.text, &error));
        EXPECT_NE(error.find(input.reasonPart), std::string::npos) << error;
    }
}

// `text` with the first `from` replaced by `to`; a test failure when `from` is not there.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "fixture lacks: " << from;
    else text.replace(at, from.size(), to);
    return text;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string fixturePath(const std::string& name) {
    return std::string(PELLOMAR_SOURCE_DIR) + "/tests/data/fixtures/" + name;
}

}  // namespace datatest
