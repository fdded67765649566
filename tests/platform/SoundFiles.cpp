/*
 * Writes small WAV files byte by byte in little-endian order, whatever the host's own order, and
 * manages temporary folders whose names combine the process id with a counter, so parallel test
 * runs don't collide.
 */
#include "SoundFiles.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace platform_test {
namespace {

void put16(std::ofstream& out, uint16_t value) {
    const char bytes[] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value & 0xffff));
    put16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace

void writeToneWav(const std::filesystem::path& path, int samples) {
    constexpr uint32_t kRate = 22050;
    const auto dataBytes = static_cast<uint32_t>(samples) * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples. 2205 samples give 36 + 4410 = 4446.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);         // format chunk size
    put16(out, 1);          // PCM
    put16(out, 1);          // mono
    put32(out, kRate);
    put32(out, kRate * 2);  // bytes per second
    put16(out, 2);          // bytes per frame
    put16(out, 16);         // bits per sample
    out.write("data", 4);
    put32(out, dataBytes);
    // The sign flips every 25 samples, so a period is 50 samples, or 441 Hz.
    for (int i = 0; i < samples; ++i) put16(out, static_cast<uint16_t>((i / 25) % 2 ? 6000 : -6000));
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("pellomar-platform-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Clears leftovers from an earlier process that had the same id.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace platform_test
