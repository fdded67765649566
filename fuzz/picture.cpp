// Picture files the way the texture cache reads them: checked as the format their name says, then decoded.
// The first byte is not part of the file: bit 0 picks the name's format (0: .png, 1: .jpg); bit 1 recomputes
// each PNG chunk's checksum first, so mutated chunk contents get past the check to the decoder behind it.
#include <zlib.h>

#include "FuzzSupport.h"
#include "resources/TexturePixels.h"

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void repairChecksums(std::vector<uint8_t>& png) {
    size_t at = 8;
    while (png.size() >= at + 12) {
        const uint32_t length = bigEndian32(&png[at]);
        if (length > png.size() - at - 12) return;
        const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), &png[at + 4], 4 + length));
        uint8_t* stored = &png[at + 8 + length];
        stored[0] = uint8_t(crc >> 24);
        stored[1] = uint8_t(crc >> 16);
        stored[2] = uint8_t(crc >> 8);
        stored[3] = uint8_t(crc);
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quietLog();
    if (size < 1) return 0;
    const engine::PictureFormat format = data[0] & 1 ? engine::PictureFormat::Jpeg : engine::PictureFormat::Png;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2) repairChecksums(bytes);
    std::string error;
    auto pixels = engine::decodeImageBytes(bytes, format, &error);
    if (pixels && (pixels->surface->w <= 0 || pixels->surface->h <= 0)) __builtin_trap();
    return 0;
}
