#pragma once
// Decoding of a tile layer's <data>: base64 and zlib/gzip, with the output capped at what the layer can hold.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::tmx {

// Strict base64: whitespace is skipped, any other stray character or bad padding fails.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out);

// Inflates a zlib (gzip = false) or gzip stream into exactly `expectedSize` bytes. Fails when the stream is
// damaged, ends early, or would give more than expectedSize bytes (nothing beyond the cap is ever produced).
bool inflateExactly(const std::vector<uint8_t>& compressed, bool gzip, size_t expectedSize, std::vector<uint8_t>& out,
                    std::string& error);

}  // namespace engine::tmx
