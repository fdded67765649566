#pragma once
// Sound files for the SDL_mixer tests: the committed fixtures (a quarter second of a 440 Hz tone, made with
// `sox -n -r 22050 -c 1 tone.ogg synth 0.25 sine 440 vol 0.3`, and the same as MP3) and WAV files written here.

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform_test {

inline std::filesystem::path fixturePath(const std::string& name) {
    return std::filesystem::path(PELLOMAR_SOURCE_DIR) / "tests/platform/fixtures" / name;
}

// A mono 16-bit PCM WAV of `samples` samples of a square wave at 22050 Hz.
void writeToneWav(const std::filesystem::path& path, int samples);

// A fresh, empty folder under the system's temporary folder, removed when this goes out of scope.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace platform_test
