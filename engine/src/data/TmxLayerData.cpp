/*
 * Turns the text of a tile layer's data into raw bytes. decodeBase64 undoes the text encoding, and
 * inflateExactly expands a compressed result to a size the caller already knows. The two share no
 * state and can be used separately. Both report failure through their return value, and after a
 * failure the contents of `out` are not meaningful.
 */
#include "TmxLayerData.h"

#include <zlib.h>

namespace engine::tmx {
namespace {

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() * 3 / 4);
    uint32_t accumulator = 0;
    // Padding counts as digits, so the final test wants whole groups of four. `bits` is what is
    // still waiting in the accumulator: "TW" gives 19 and 22, 12 bits, so 1238 >> 4 = 77 is
    // written and 4 bits wait.
    int bits = 0, digits = 0, padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            ++digits;
            continue;
        }
        int d = base64Digit(c);
        if (d < 0 || padding > 0) return false;  // stray character, or data after the padding
        accumulator = (accumulator << 6) | static_cast<uint32_t>(d);
        bits += 6;
        ++digits;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(accumulator >> bits));
        }
    }
    return digits % 4 == 0 && padding <= 2;
}

bool inflateExactly(const std::vector<uint8_t>& compressed, bool gzip, size_t expectedSize, std::vector<uint8_t>& out,
                    std::string& error) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
    if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
        error = "cannot start decompression";
        return false;
    }
    // One spare byte: filling it proves the stream holds more than the layer.
    out.assign(expectedSize + 1, 0);
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&stream, Z_FINISH);
    size_t produced = out.size() - stream.avail_out;
    const char* message = stream.msg;  // static text inside zlib
    inflateEnd(&stream);
    // This test comes before the status test because a full buffer also stops inflate short of
    // Z_STREAM_END, which would then be reported as data ending early.
    if (produced > expectedSize) {
        error = "compressed layer data inflates to more than the layer's " + std::to_string(expectedSize) + " bytes";
        return false;
    }
    if (status != Z_STREAM_END) {
        error = message ? std::string("damaged compressed layer data: ") + message
                           : "compressed layer data ends early";
        return false;
    }
    if (produced < expectedSize) {
        error = "compressed layer data holds " + std::to_string(produced) + " bytes, the layer needs " +
                std::to_string(expectedSize);
        return false;
    }
    out.resize(expectedSize);
    return true;
}

}  // namespace engine::tmx
