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

namespace engine {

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

// Decodes a PNG/JPEG/... held in memory into kFormat. Null when the bytes are not a picture SDL_image reads;
// `error` then says why. Safe on any thread.
std::shared_ptr<TexturePixels> decodeImageBytes(const std::vector<uint8_t>& bytes, std::string* error);
// The file at `path` decoded (the texture cache's default decoder); sets width/height, both 0 on failure.
std::shared_ptr<TexturePixels> decodeImageFile(const std::string& path, int& width, int& height);
// An empty (transparent) picture in kFormat; null when SDL cannot allocate it.
std::shared_ptr<TexturePixels> createBlankPixels(int width, int height);

}  // namespace engine
