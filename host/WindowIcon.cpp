/*
 * Cuts one named frame out of a packed sprite sheet into RGBA rows without padding. cutFrame reads
 * the frame list, finds the frame, loads the sheet lying next to the list and copies the pixels,
 * turning a rotated frame upright. A frame whose rectangle leaves the sheet is given up like a
 * missing one, with an empty picture. windowIcon merely supplies the list and the frame name.
 */
#include "host/WindowIcon.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/SpriteFrameList.h"

namespace host {

namespace {
constexpr const char* kIconList = "images/main_game1.plist";
constexpr const char* kIconFrame = "turchy.png";
}  // namespace

IconPicture cutFrame(const std::string& listPath, const std::string& frameName) {
    std::ifstream in(listPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto list = in ? engine::parseSpriteFrameList(text.str(), listPath, &error) : std::nullopt;
    if (!list) {
        engine::log("window", "no window icon: cannot read %s %s", listPath.c_str(), error.c_str());
        return {};
    }
    const engine::SpriteFrameDescriptor* frame = nullptr;
    for (const auto& candidate : list->frames) {
        // The search goes on after a match, so the last of several frames with one name counts.
        if (candidate.name == frameName) frame = &candidate;
    }
    const std::filesystem::path sheetPath =
        std::filesystem::path(listPath).parent_path() / std::filesystem::path(list->textureFileName).filename();
    // A frame that was not found skips the load, so the one null check on `sheet` below covers the
    // missing frame too, and `frame` can be dereferenced after it.
    SDL_Surface* loaded = frame ? IMG_Load(sheetPath.string().c_str()) : nullptr;
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which the four-byte
    // copy below relies on.
    SDL_Surface* sheet = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!sheet) {
        engine::log("window", "no window icon: no %s in %s", frameName.c_str(), sheetPath.string().c_str());
        return {};
    }
    // The upright picture; a rotated frame is stored turned 90° clockwise (its top along the area's right edge).
    IconPicture icon;
    icon.width = static_cast<int>(frame->rect.size.width);
    icon.height = static_cast<int>(frame->rect.size.height);
    const int left = static_cast<int>(frame->rect.origin.x), top = static_cast<int>(frame->rect.origin.y);
    // The list gives the upright size, so a rotated 40 × 60 picture covers 60 × 40 on the sheet.
    const int areaWidth = frame->rotated ? icon.height : icon.width;
    const int areaHeight = frame->rotated ? icon.width : icon.height;
    if (icon.width <= 0 || icon.height <= 0 || left < 0 || top < 0 || left + areaWidth > sheet->w ||
        top + areaHeight > sheet->h) {
        engine::log("window", "no window icon: %s lies outside its sheet", frameName.c_str());
        SDL_FreeSurface(sheet);
        return {};
    }
    icon.rgba.resize(static_cast<size_t>(icon.width) * icon.height * 4);
    SDL_LockSurface(sheet);
    const auto* pixels = static_cast<const uint8_t*>(sheet->pixels);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            // For that rotated 40 × 60 picture, pixel (0, 0) is read from left + 59, top: the
            // area's upper right corner. Going right in the picture goes down the sheet, going
            // down goes left.
            const int sx = frame->rotated ? left + (areaWidth - 1 - y) : left + x;
            const int sy = frame->rotated ? top + x : top + y;
            // Rows are found through `pitch`, since a surface's row may be longer than its width ×
            // 4 bytes.
            const uint8_t* from = pixels + static_cast<size_t>(sy) * sheet->pitch + static_cast<size_t>(sx) * 4;
            std::copy(from, from + 4, icon.rgba.begin() + (static_cast<size_t>(y) * icon.width + x) * 4);
        }
    }
    SDL_UnlockSurface(sheet);
    SDL_FreeSurface(sheet);
    return icon;
}

IconPicture windowIcon(const std::string& assetRoot) {
    return cutFrame((std::filesystem::path(assetRoot) / kIconList).string(), kIconFrame);
}

}  // namespace host
