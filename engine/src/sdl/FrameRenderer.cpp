#include "sdl/FrameRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/Log.h"

namespace engine {

bool FrameRenderer::savePng(const std::string& path) {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!readPixels(rgb, width, height)) {
        log("renderer", "cannot read the frame for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        log("renderer", "cannot wrap the frame for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    // The file is closed here, not by SDL_image: a full disk shows only when the last bytes leave the buffer.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    bool saved = file && IMG_SavePNG_RW(surface, file, 0) == 0;
    if (file && SDL_RWclose(file) != 0) saved = false;
    if (!saved) log("renderer", "cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

void regionCorners(const Rect& region, bool rotated, Vec2 (&texels)[4]) {
    const float left = region.getMinX(), top = region.getMinY();
    if (rotated) {
        const float right = left + region.size.height, bottom = top + region.size.width;
        texels[0] = {left, top};
        texels[1] = {left, bottom};
        texels[2] = {right, bottom};
        texels[3] = {right, top};
    } else {
        const float right = left + region.size.width, bottom = top + region.size.height;
        texels[0] = {left, bottom};
        texels[1] = {right, bottom};
        texels[2] = {right, top};
        texels[3] = {left, top};
    }
}

}  // namespace engine
