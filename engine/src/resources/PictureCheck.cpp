/*
 * Walks the structure of a PNG or JPEG held in memory and reports either the size it declares or
 * the first thing found wrong, without decoding a pixel. checkPicture picks the walker by format,
 * and each walker moves an offset from block to block. That offset never passes the end of the
 * bytes, and a length read from the file is compared with what remains before it is used. Results
 * are built by failure() or sized(), so ok is set only once the size has passed the limit.
 */
#include "resources/PictureCheck.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace engine {

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    // Each byte is widened before shifting: a byte of 0x80 or more shifted left by 24 as a plain
    // int would not fit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint16_t bigEndian16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

PictureCheck failure(std::string why) {
    PictureCheck check;
    check.error = std::move(why);
    return check;
}

PictureCheck sized(int width, int height, int maxSide) {
    if (width <= 0 || height <= 0) return failure("declares an empty picture");
    // The limit itself is allowed: with maxSide 4096 a side of 4096 passes and 4097 fails.
    if (width > maxSide || height > maxSide)
        return failure("declares " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels, more than " + std::to_string(maxSide) + " a side");
    PictureCheck check;
    check.ok = true;
    check.width = width;
    check.height = height;
    return check;
}

// Bit depths each colour type allows.
bool validPngDepth(int colourType, int depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2: case 4: case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

PictureCheck checkPng(const std::vector<uint8_t>& bytes, int maxSide) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return failure("not a PNG file");
    size_t at = 8;
    int width = 0, height = 0;
    bool sawHeader = false, sawData = false;
    while (true) {
        // Twelve bytes are the smallest chunk: four each for length, type and checksum, with no
        // data. The subtraction cannot wrap because the offset never exceeds the size.
        if (bytes.size() - at < 12) return failure("cut short at byte " + std::to_string(at));
        const uint32_t length = bigEndian32(&bytes[at]);
        const uint8_t* type = &bytes[at + 4];
        // Compared by subtraction, since adding a huge length to the offset could wrap where
        // size_t is 32 bits.
        if (length > 0x7fffffffu || length > bytes.size() - at - 12)
            return failure("chunk at byte " + std::to_string(at) + " runs past the end of the file");
        for (int i = 0; i < 4; ++i) {
            if (!std::isalpha(type[i])) return failure("bad chunk name at byte " + std::to_string(at));
        }
        const uint32_t stored = bigEndian32(type + 4 + length);
        // The checksum covers type and data but not the length field, hence 4 + length bytes from
        // the type. The inner call only supplies zlib's starting value.
        const uint32_t computed = uint32_t(crc32(crc32(0, nullptr, 0), type, 4 + length));
        if (stored != computed) return failure("checksum mismatch in chunk at byte " + std::to_string(at));
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (!sawHeader) {
            if (name != "IHDR" || length != 13) return failure("does not start with its header");
            const uint8_t* h = type + 4;
            // Checked before the casts below, so neither side can turn negative as an int.
            if (bigEndian32(h) > 0x7fffffffu || bigEndian32(h + 4) > 0x7fffffffu) return failure("bad header size");
            width = int(bigEndian32(h));
            height = int(bigEndian32(h + 4));
            if (!validPngDepth(h[9], h[8]) || h[10] != 0 || h[11] != 0 || h[12] > 1)
                return failure("unsupported header");
            sawHeader = true;
            // An oversized picture is refused here, before the rest of the file is walked.
            PictureCheck size = sized(width, height, maxSide);
            if (!size.ok) return size;
        } else if (name == "IHDR") {
            return failure("second header");
        } else if (name == "IDAT") {
            sawData = true;
        } else if (name == "IEND") {
            if (!sawData) return failure("no picture data");
            // The walk ends at the end chunk; bytes after it are not looked at.
            return sized(width, height, maxSide);
        } else if (std::isupper(type[0]) && name != "PLTE") {
            // A critical chunk a decoder would refuse anyway.
            return failure("unknown critical chunk " + name);
        }
        // A header at 8 with 13 data bytes puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
}

// Markers up to the first frame header, which holds the size.
PictureCheck checkJpeg(const std::vector<uint8_t>& bytes, int maxSide) {
    if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) return failure("not a JPEG file");
    size_t at = 2;
    while (true) {
        while (at < bytes.size() && bytes[at] == 0xff && at + 1 < bytes.size() && bytes[at + 1] == 0xff) ++at;
        if (bytes.size() - at < 4 || bytes[at] != 0xff) return failure("cut short at byte " + std::to_string(at));
        const uint8_t marker = bytes[at + 1];
        const size_t length = bigEndian16(&bytes[at + 2]);
        // The length counts its own two bytes but not the marker's two, so less than 2 is
        // impossible and the segment needs 2 + length bytes.
        if (length < 2 || length > bytes.size() - at - 2)
            return failure("segment at byte " + std::to_string(at) + " runs past the end of the file");
        // The three codes left out lie in the same range but hold tables or are reserved, not a
        // frame size.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 8) return failure("short frame header");
            // Height is stored before width. A length of at least 8 guarantees that the bytes up
            // to offset 8 of the segment exist.
            return sized(bigEndian16(&bytes[at + 7]), bigEndian16(&bytes[at + 5]), maxSide);
        }
        if (marker == 0xd9 || marker == 0xda) return failure("no frame header before the picture data");
        at += 2 + length;
    }
}

}  // namespace

PictureFormat pictureFormatForName(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return PictureFormat::Unknown;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == "png") return PictureFormat::Png;
    if (extension == "jpg" || extension == "jpeg") return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

const char* pictureFormatTag(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png: return "PNG";
        case PictureFormat::Jpeg: return "JPG";
        case PictureFormat::Unknown: break;
    }
    return "";
}

// The format is the caller's claim, not detected from the content, so a JPEG passed as Png fails
// the signature test.
PictureCheck checkPicture(const std::vector<uint8_t>& bytes, PictureFormat format, int maxSide) {
    switch (format) {
        case PictureFormat::Png: return checkPng(bytes, maxSide);
        case PictureFormat::Jpeg: return checkJpeg(bytes, maxSide);
        case PictureFormat::Unknown: break;
    }
    return failure("not a picture format the game reads");
}

}  // namespace engine
