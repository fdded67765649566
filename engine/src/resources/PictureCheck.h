#pragma once
// What a picture file must look like before a decoder sees it. Decoders are third-party code that trusts the
// file's own structure (chunk lengths, declared sizes); a damaged or hostile file can make them spin or ask
// for gigabytes. A file is therefore read as the format its name says, its structure walked, and its declared
// size held against a limit before any pixel is decoded.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class PictureFormat { Png, Jpeg, Unknown };

// By the name's extension, case-insensitively: ".png", ".jpg"/".jpeg".
PictureFormat pictureFormatForName(const std::string& name);
// The name SDL_image knows the format by ("PNG", "JPG").
const char* pictureFormatTag(PictureFormat format);

// The largest side a picture may declare: twice the largest sheet the game ships (2048 pixels wide).
constexpr int kMaxPictureSide = 4096;

struct PictureCheck {
    bool ok = false;
    int width = 0, height = 0;
    std::string error;  // why not, when !ok
};

// Walks `bytes` as `format`: for a PNG every chunk's length and checksum, the header first, data, the end
// chunk; for a JPEG the markers up to the frame header. Never reads past the bytes.
PictureCheck checkPicture(const std::vector<uint8_t>& bytes, PictureFormat format, int maxSide = kMaxPictureSide);

}  // namespace engine
