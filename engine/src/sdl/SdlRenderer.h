#pragma once
// The SDL drawing backend: every quad goes through SDL_RenderGeometry, so the full affine transform of a node
// reaches the screen (skews included), with the draw colour as per-vertex colour and alpha. It draws into a
// window's renderer or into a surface through SDL's software renderer. It does not own the SDL_Renderer.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdl/FrameRenderer.h"

namespace engine {

struct TexturePixels;

class SdlRenderer : public FrameRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setVisibleSize(Size visibleSize) override;
    float getScale() const override { return scale_; }
    void beginFrame(Color4B clear = Color4B::BLACK) override;

    void drawTexturedQuad(const Texture2D* texture, const Rect& texRectPixels, bool rotated,
                          const Vec2 (&corners)[4], const DrawState& state) override;
    void drawSolidQuad(const Vec2 (&corners)[4], const DrawState& state) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    bool readPixels(std::vector<uint8_t>& rgb, int& width, int& height) override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    size_t cachedTextureCount() const override { return textures_.size(); }

private:
    struct CachedTexture {
        std::weak_ptr<TexturePixels> owner;  // tells a dead source from a new one at the same address
        SDL_Texture* plain = nullptr;
        SDL_Texture* gray = nullptr;
        uint64_t plainRevision = 0;
        uint64_t grayRevision = 0;
    };

    SDL_Texture* textureFor(const Texture2D& texture, bool gray);
    SDL_Texture* upload(SDL_Surface* surface, SDL_Texture* existing);
    SDL_Texture* uploadGray(SDL_Surface* surface, SDL_Texture* existing);
    void dropDeadTextures();
    void destroy(CachedTexture& entry);
    SDL_FPoint toPixels(Vec2 designPoint) const;
    void applyClip();

    SDL_Renderer* renderer_;
    Size visibleSize_{375, 667};
    int outputWidth_ = 0, outputHeight_ = 0;
    float scale_ = 1.f;
    std::unordered_map<const TexturePixels*, CachedTexture> textures_;
    std::vector<SDL_Rect> clips_;  // intersected clip rectangles in output pixels, innermost last
};

}  // namespace engine
