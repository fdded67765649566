#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "resources/TexturePixels.h"

namespace engine {

namespace {

// Luminance weights of the grey draw mode (ITU-R BT.601), in 1/1024 so the sum is exact.
constexpr int kLumaR = 306, kLumaG = 601, kLumaB = 117;

uint8_t luma(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint8_t>((kLumaR * r + kLumaG * g + kLumaB * b + 512) >> 10);
}

SDL_Color vertexColor(const DrawState& state) {
    const Color4B& c = state.color;
    if (state.gray) {
        uint8_t y = luma(c.r, c.g, c.b);
        return {y, y, y, c.a};
    }
    return {c.r, c.g, c.b, c.a};
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    setVisibleSize(visibleSize_);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [pixels, entry] : textures_) destroy(entry);
}

void SdlRenderer::setVisibleSize(Size visibleSize) {
    visibleSize_ = visibleSize;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_) != 0) {
        outputWidth_ = outputHeight_ = 0;
    }
    scale_ = visibleSize_.width > 0.f ? static_cast<float>(outputWidth_) / visibleSize_.width : 1.f;
}

void SdlRenderer::beginFrame(Color4B clear) {
    setVisibleSize(visibleSize_);  // the output may have been resized
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    dropDeadTextures();
}

SDL_FPoint SdlRenderer::toPixels(Vec2 p) const {
    return {p.x * scale_, static_cast<float>(outputHeight_) - p.y * scale_};
}

void SdlRenderer::drawTexturedQuad(const Texture2D* texture, const Rect& rect, bool rotated,
                                   const Vec2 (&corners)[4], const DrawState& state) {
    if (!texture || !texture->hasPixels() || state.color.a == 0) return;
    if (!clips_.empty() && SDL_RectEmpty(&clips_.back())) return;
    SDL_Texture* sdlTexture = textureFor(*texture, state.gray);
    if (!sdlTexture) return;

    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    Vec2 uv[4];
    regionCorners(rect, rotated, uv);

    const SDL_Color color = vertexColor(state);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = toPixels(corners[i]);
        vertices[i].color = color;
        vertices[i].tex_coord = {uv[i].x / w, uv[i].y / h};
    }
    SDL_RenderGeometry(renderer_, sdlTexture, vertices, 4, kQuadIndices, 6);
}

void SdlRenderer::drawSolidQuad(const Vec2 (&corners)[4], const DrawState& state) {
    if (state.color.a == 0) return;
    if (!clips_.empty() && SDL_RectEmpty(&clips_.back())) return;
    const SDL_Color color = vertexColor(state);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = toPixels(corners[i]);
        vertices[i].color = color;
        vertices[i].tex_coord = {0.f, 0.f};
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices, 4, kQuadIndices, 6);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    // Outer pixel edges of the world rectangle, y flipped.
    const SDL_FPoint bottomLeft = toPixels(worldRect.origin);
    const SDL_FPoint topRight = toPixels({worldRect.getMaxX(), worldRect.getMaxY()});
    const int x0 = static_cast<int>(std::lround(bottomLeft.x));
    const int x1 = static_cast<int>(std::lround(topRight.x));
    const int y0 = static_cast<int>(std::lround(topRight.y));
    const int y1 = static_cast<int>(std::lround(bottomLeft.y));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!clips_.empty()) {
        SDL_Rect inner;
        if (SDL_IntersectRect(&clips_.back(), &clip, &inner)) {
            clip = inner;
        } else {
            clip = {0, 0, 0, 0};
        }
    }
    clips_.push_back(clip);
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) {
        log("renderer", "popClip without a matching pushClip");
        return;
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    // An empty clip draws nothing: the draw calls check it themselves, as SDL reads a 0 × 0 clip as "none".
    if (clips_.empty() || SDL_RectEmpty(&clips_.back())) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
}

SDL_Texture* SdlRenderer::textureFor(const Texture2D& texture, bool gray) {
    const std::shared_ptr<TexturePixels>& pixels = texture.getPixels();
    if (!pixels || !pixels->surface) return nullptr;

    CachedTexture& entry = textures_[pixels.get()];
    if (entry.owner.lock() != pixels) {  // new entry, or a source that died and left its address to this one
        destroy(entry);
        entry = CachedTexture{};
        entry.owner = pixels;
    }
    if (gray) {
        if (!entry.gray || entry.grayRevision != pixels->revision) {
            entry.gray = uploadGray(pixels->surface, entry.gray);
            entry.grayRevision = pixels->revision;
        }
        return entry.gray;
    }
    if (!entry.plain || entry.plainRevision != pixels->revision) {
        entry.plain = upload(pixels->surface, entry.plain);
        entry.plainRevision = pixels->revision;
    }
    return entry.plain;
}

SDL_Texture* SdlRenderer::upload(SDL_Surface* surface, SDL_Texture* existing) {
    if (existing) {
        int w = 0, h = 0;
        SDL_QueryTexture(existing, nullptr, nullptr, &w, &h);
        if (w == surface->w && h == surface->h) {
            SDL_Surface* converted = nullptr;
            Uint32 format = 0;
            SDL_QueryTexture(existing, &format, nullptr, nullptr, nullptr);
            converted = SDL_ConvertSurfaceFormat(surface, format, 0);
            if (converted) {
                SDL_UpdateTexture(existing, nullptr, converted->pixels, converted->pitch);
                SDL_FreeSurface(converted);
                return existing;
            }
        }
        SDL_DestroyTexture(existing);
    }
    SDL_Texture* created = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!created) {
        log("renderer", "cannot upload a %dx%d picture: %s", surface->w, surface->h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(created, SDL_BLENDMODE_BLEND);
    return created;
}

SDL_Texture* SdlRenderer::uploadGray(SDL_Surface* surface, SDL_Texture* existing) {
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!copy) {
        log("renderer", "cannot make a grey copy of a %dx%d picture: %s", surface->w, surface->h, SDL_GetError());
        return existing;
    }
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(copy->pixels) + y * copy->pitch;
        for (int x = 0; x < copy->w; ++x) {
            uint8_t* p = row + 4 * x;  // R, G, B, A in memory order
            const uint8_t y8 = luma(p[0], p[1], p[2]);
            p[0] = p[1] = p[2] = y8;
        }
    }
    SDL_UnlockSurface(copy);
    SDL_Texture* result = upload(copy, existing);
    SDL_FreeSurface(copy);
    return result;
}

void SdlRenderer::dropDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            destroy(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::destroy(CachedTexture& entry) {
    if (entry.plain) SDL_DestroyTexture(entry.plain);
    if (entry.gray) SDL_DestroyTexture(entry.gray);
    entry.plain = entry.gray = nullptr;
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgb, int& width, int& height) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
}

}  // namespace engine
