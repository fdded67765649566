// Picture decoding through SDL_image, into the one RGBA layout the renderer and the glyph pages share.

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <utility>

#include "engine/Log.h"
#include "resources/ImageDecoder.h"
#include "resources/PictureCheck.h"

#include "resources/TexturePixels.h"

namespace engine {

namespace {
void initImageFormatsOnce() {
    // Several loader threads may decode their first picture at once; the others wait here until
    // the formats are ready.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP); });
}
}  // namespace

namespace {

// Larger files are not pictures the game ships: refused before they are read whole.
constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;

// Takes the stream; converts to the shared layout when the file held another one.
std::shared_ptr<TexturePixels> decodeStream(SDL_RWops* stream, PictureFormat format, std::string* error) {
    initImageFormatsOnce();
    // The 1 makes SDL_image close the stream, on failure too. The tag keeps it to the format that
    // was checked.
    SDL_Surface* decoded = stream ? IMG_LoadTyped_RW(stream, 1, pictureFormatTag(format)) : nullptr;
    if (!decoded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* converted = decoded->format->format == TexturePixels::kFormat
                                 ? decoded
                                 : SDL_ConvertSurfaceFormat(decoded, TexturePixels::kFormat, 0);
    // When no conversion was needed both pointers are the same surface, which must survive.
    // Otherwise the original goes, even if the conversion failed.
    if (converted != decoded) SDL_FreeSurface(decoded);
    if (!converted) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Without blending, copying from this surface carries its alpha over unchanged.
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    return std::make_shared<TexturePixels>(converted);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed)) {
        error = "no such file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, failed);
    // The size is judged before the buffer grows, so an oversized file costs no memory. An empty
    // file reads successfully and is left for the picture check to refuse.
    if (failed || size > kMaxPictureFileBytes) {
        error = failed ? failed.message() : "file too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.resize(size_t(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

// One message per thread, so parallel loads don't mix their reasons. It has to be taken on the
// thread that decoded.
thread_local std::string lastDecodeError;

}  // namespace

std::shared_ptr<TexturePixels> decodeImageBytes(const std::vector<uint8_t>& bytes, PictureFormat format,
                                                std::string* error) {
    const PictureCheck check = checkPicture(bytes, format);
    if (!check.ok) {
        if (error) *error = check.error;
        return nullptr;
    }
    // The stream reads straight from `bytes` without copying, which works because decodeStream
    // closes it before returning.
    auto pixels = decodeStream(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), format, error);
    // The limit was applied to the declared size, so a picture that decodes to other dimensions
    // has not been held against it.
    if (pixels && (pixels->surface->w != check.width || pixels->surface->h != check.height)) {
        if (error) *error = "decoded to another size than its header says";
        return nullptr;
    }
    return pixels;
}

std::shared_ptr<TexturePixels> decodeImageFile(const std::string& path, int& width, int& height) {
    // Both stay 0 on every failing path, which is how decodeImage recognises a failure.
    width = height = 0;
    lastDecodeError.clear();
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, lastDecodeError)) return nullptr;
    auto pixels = decodeImageBytes(bytes, pictureFormatForName(path), &lastDecodeError);
    if (!pixels) return nullptr;
    width = pixels->surface->w;
    height = pixels->surface->h;
    return pixels;
}

// Taking the message also empties it, so it is not reported again for a later picture.
std::string takeImageDecodeError() { return std::exchange(lastDecodeError, std::string()); }

void logMissingImage(const std::string& name, const std::string& why) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // Only the first reason given for a name is logged; later ones are dropped even if they
    // differ.
    if (!reported.insert(name).second) return;
    if (why.empty())
        log("engine", "missing or unreadable image: %s", name.c_str());
    else
        log("engine", "missing or unreadable image: %s (%s)", name.c_str(), why.c_str());
}

std::shared_ptr<TexturePixels> createBlankPixels(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, TexturePixels::kFormat);
    if (!surface) return nullptr;
    // Zero in every channel, alpha included, makes the new picture fully transparent.
    SDL_FillRect(surface, nullptr, 0);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return std::make_shared<TexturePixels>(surface);
}

}  // namespace engine
