#pragma once
// Seams between the texture cache and whatever turns files into pictures.
//
// The cache resolves a name to a path with the path resolver, then asks the image decoder. A decoder
// returns the pixels and sets width/height in pixels; it fails by leaving width or height at 0. Pixels may
// be null with a non-zero size (a size-only picture, for headless runs). Without an installed decoder
// files are decoded with SDL_image, and names resolve through the search paths. Both run on whatever thread calls them (the loader thread for async loads), so
// they must not touch the node tree.

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct TexturePixels;

using ImageDecodeFunction =
    std::function<std::shared_ptr<TexturePixels>(const std::string& path, int& width, int& height)>;
using PathResolveFunction = std::function<std::string(const std::string& name)>;

// Null restores the default (no decoder / names used as they are).
void setImageDecoder(ImageDecodeFunction decoder);
void setPathResolver(PathResolveFunction resolver);

// What the cache calls.
std::string resolveImagePath(const std::string& name);
// Returns false (and leaves the outputs empty) when the file is missing or undecodable; `why`, when given,
// then says what was wrong with it (empty when the decoder did not say).
bool decodeImage(const std::string& path, std::shared_ptr<TexturePixels>& pixels, int& width, int& height,
                 std::string* why = nullptr);
// One log line per file name, however often it is asked for.
void logMissingImage(const std::string& name, const std::string& why = std::string());

}  // namespace engine
