#pragma once
// The window's drawing backend: an SDL renderer (on the graphics card, or SDL's software one). Every quad goes
// through SDL_RenderGeometry, so the full affine transform of a node reaches the pixels (skews included), with
// the draw colour as per-vertex colour and alpha. Quads in a run on one picture (or solid ones) go out as one
// SDL_RenderGeometry call; pictures are uploaded then. See GatheringRenderer for what is drawn when.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "sdl/GatheringRenderer.h"

namespace engine {

struct TexturePixels;

class SdlRenderer : public GatheringRenderer {
public:
    // Draws with `renderer` (not owned): a window's, or a software renderer over a surface.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool readPixels(std::vector<uint8_t>& rgb, int& width, int& height) override;
    // Pictures uploaded for drawing (plain and grey copies of a source count once).
    size_t cachedTextureCount() const override { return textures_.size(); }

protected:
    bool outputSize(int& width, int& height) const override;
    void drawDamage(const Drawing& drawing, const DamageRegion& damage) override;
    void dropDeadTextures() override;

private:
    struct CachedTexture {
        std::weak_ptr<TexturePixels> owner;  // tells a dead source from a new one at the same address
        SDL_Texture* plain = nullptr;
        SDL_Texture* gray = nullptr;
        uint64_t plainRevision = 0;
        uint64_t grayRevision = 0;
    };
    // What the renderer does, in order.
    struct Command {
        enum Kind { Clear, Fill, Draw } kind = Draw;
        bool clipped = false;
        SDL_Rect clip{};
        SDL_Texture* texture = nullptr;  // Draw: null for solid quads
        int firstVertex = 0, vertexCount = 0;
    };

    SDL_Texture* textureFor(const std::shared_ptr<TexturePixels>& pixels, bool gray);
    SDL_Texture* upload(SDL_Surface* surface, SDL_Texture* existing);
    SDL_Texture* uploadGray(SDL_Surface* surface, SDL_Texture* existing);
    static void destroy(CachedTexture& entry);
    // The commands for the damage: clears, then every quad that reaches a damaged rectangle.
    void plan(const Drawing& drawing, const DamageRegion& damage);
    void planRect(const Drawing& drawing, const SDL_Rect* rect);
    void send(const SDL_Color& clear);

    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<const TexturePixels*, CachedTexture> textures_;
    std::vector<Command> commands_;    // of the flush being drawn
    std::vector<SDL_Vertex> vertices_;  // its quads, texture coordinates 0..1
    std::vector<int> quadIndices_;      // 0 1 2 0 2 3, 4 5 6 4 6 7, ...
};

}  // namespace engine
