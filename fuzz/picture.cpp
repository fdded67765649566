// Picture files the way the texture cache reads them: checked as the format their name says, then decoded.
// The first byte picks the name's format (even: .png, odd: .jpg); the rest is the file.
#include "FuzzSupport.h"
#include "resources/TexturePixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quietLog();
    if (size < 1) return 0;
    const engine::PictureFormat format = data[0] % 2 ? engine::PictureFormat::Jpeg : engine::PictureFormat::Png;
    std::vector<uint8_t> bytes(data + 1, data + size);
    std::string error;
    auto pixels = engine::decodeImageBytes(bytes, format, &error);
    if (pixels && (pixels->surface->w <= 0 || pixels->surface->h <= 0)) __builtin_trap();
    return 0;
}
