/*
 * Saves a renderer's frame as a PNG through its own readPixels, and computes which texels belong
 * to a quad's corners.
 */
#include "sdl/FrameRenderer.h"

#include <SDL2/SDL.h>

#include "engine/Log.h"
#include "sdl/PngWriter.h"

namespace engine {

bool FrameRenderer::savePng(const std::string& path) {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!readPixels(rgb, width, height)) {
        log("renderer", "cannot read the frame for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    std::string error;
    if (!writeRgbPng(path, rgb.data(), width, height, error)) {
        log("renderer", "cannot write %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

void regionCorners(const Rect& region, bool rotated, Vec2 (&texels)[4]) {
    const float left = region.getMinX(), top = region.getMinY();
    // Width and height swap: a rotated 30 × 50 region at (10, 20) covers x 10 to 60 and y 20 to
    // 50, and the picture's bottom edge runs down the left side, from (10, 20) to (10, 50).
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
