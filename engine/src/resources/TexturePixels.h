#pragma once
// The pixels behind a Texture2D: a surface in one fixed RGBA byte order, plus a slot where the SDL renderer
// keeps the texture it uploaded. Glyph pages grow after upload, so a revision count tells the renderer when
// to upload again.

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/PictureCheck.h"

namespace engine {

class Texture2D;
struct Rect;

struct TexturePixels {
    // R, G, B, A bytes in memory order, whatever the machine's endianness.
    static constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

    // Takes ownership of `surface`, which must already be in kFormat.
    explicit TexturePixels(SDL_Surface* surface) : surface(surface) {}
    ~TexturePixels() {
        if (releaseRendererTexture) releaseRendererTexture();
        SDL_FreeSurface(surface);
    }
    TexturePixels(const TexturePixels&) = delete;
    TexturePixels& operator=(const TexturePixels&) = delete;

    SDL_Surface* surface = nullptr;

    // Renderer-side cache, owned by the renderer helper: it sets `rendererTexture`, remembers the revision it
    // uploaded, and installs `releaseRendererTexture` so the texture goes when these pixels go.
    void* rendererTexture = nullptr;  // an SDL_Texture* of that renderer
    uint64_t uploadedRevision = 0;
    std::function<void()> releaseRendererTexture;

    // Bumped by whoever writes into `surface` after creation.
    uint64_t revision = 1;
};

// Normalised texture coordinates (0..1, v down the texture) for the four corners of a drawn quad, in the
// renderer's corner order: bottom-left, bottom-right, top-right, top-left of the picture as shown. A rotated
// region is stored turned a quarter clockwise: its area in the texture is texRect.height wide and
// texRect.width high, with the picture's top along the area's right edge.
struct QuadTexCoords {
    float u[4], v[4];
};
QuadTexCoords quadTexCoords(const Texture2D& texture, const Rect& texRectPixels, bool rotated);

// Decodes a PNG or JPEG held in memory into kFormat, as `format` and nothing else, once its structure and
// declared size have passed the picture check. Null otherwise; `error` then says why. Safe on any thread.
std::shared_ptr<TexturePixels> decodeImageBytes(const std::vector<uint8_t>& bytes, PictureFormat format,
                                                std::string* error);
// The file at `path` decoded as the format its extension names (the texture cache's default decoder); sets
// width/height, both 0 on failure, and then keeps the reason for takeImageDecodeError on this thread.
std::shared_ptr<TexturePixels> decodeImageFile(const std::string& path, int& width, int& height);
std::string takeImageDecodeError();
// An empty (transparent) picture in kFormat; null when SDL cannot allocate it.
std::shared_ptr<TexturePixels> createBlankPixels(int width, int height);

}  // namespace engine
