// Picture decoding through SDL_image, into the one RGBA layout the renderer and the glyph pages share.

#include <SDL2/SDL_image.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "engine/Log.h"
#include "resources/ImageDecoder.h"

#include "resources/TexturePixels.h"

namespace engine {

namespace {
void initImageFormatsOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP); });
}
}  // namespace

std::shared_ptr<TexturePixels> decodeImageBytes(const std::vector<uint8_t>& bytes, std::string* error) {
    initImageFormatsOnce();
    if (bytes.empty()) {
        if (error) *error = "empty file";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* converted = decoded->format->format == TexturePixels::kFormat
                                 ? decoded
                                 : SDL_ConvertSurfaceFormat(decoded, TexturePixels::kFormat, 0);
    if (converted != decoded) SDL_FreeSurface(decoded);
    if (!converted) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    return std::make_shared<TexturePixels>(converted);
}

std::shared_ptr<TexturePixels> decodeImageFile(const std::string& path, int& width, int& height) {
    width = height = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto pixels = decodeImageBytes(bytes, &error);
    if (!pixels) return nullptr;
    width = pixels->surface->w;
    height = pixels->surface->h;
    return pixels;
}

void logMissingImage(const std::string& name) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(name).second) log("engine", "missing or unreadable image: %s", name.c_str());
}

std::shared_ptr<TexturePixels> createBlankPixels(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, TexturePixels::kFormat);
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr, 0);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return std::make_shared<TexturePixels>(surface);
}

}  // namespace engine
