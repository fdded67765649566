#include "sdl/GatheringRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "resources/TexturePixels.h"

namespace engine {

namespace {

// Luminance weights of the grey draw mode, in 1/1024 so the sum is exact.
constexpr int kLumaR = 306, kLumaG = 601, kLumaB = 117;

SDL_Color vertexColor(const DrawState& state) {
    const Color4B& c = state.color;
    if (state.gray) {
        uint8_t y = luma(c.r, c.g, c.b);
        return {y, y, y, c.a};
    }
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

uint8_t luma(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint8_t>((kLumaR * r + kLumaG * g + kLumaB * b + 512) >> 10);
}

void GatheringRenderer::start() {
    setVisibleSize(visibleSize_);
    gathering_.reset(outputWidth_, outputHeight_, SDL_Color{0, 0, 0, 255});
}

void GatheringRenderer::setVisibleSize(Size visibleSize) {
    visibleSize_ = visibleSize;
    if (!outputSize(outputWidth_, outputHeight_)) outputWidth_ = outputHeight_ = 0;
    scale_ = visibleSize_.width > 0.f ? static_cast<float>(outputWidth_) / visibleSize_.width : 1.f;
}

void GatheringRenderer::beginFrame(Color4B clear) {
    // Whatever was gathered and never shown or read is dropped: the frame shown stays the one to compare with.
    clips_.clear();
    setVisibleSize(visibleSize_);  // the output may have been resized
    gathering_.reset(outputWidth_, outputHeight_, SDL_Color{clear.r, clear.g, clear.b, clear.a});
    shown_.letGo();
    flushed_ = false;
    dropDeadTextures();
}

SDL_FPoint GatheringRenderer::toPixels(Vec2 p) const {
    return {p.x * scale_, static_cast<float>(outputHeight_) - p.y * scale_};
}

void GatheringRenderer::drawTexturedQuad(const Texture2D* texture, const Rect& rect, bool rotated,
                                         const Vec2 (&corners)[4], const DrawState& state) {
    if (!texture || !texture->hasPixels() || state.color.a == 0) return;
    const std::shared_ptr<TexturePixels>& pixels = texture->getPixels();
    if (!pixels || !pixels->surface) return;
    Vec2 texels[4];
    regionCorners(rect, rotated, texels);
    const SDL_Color color = vertexColor(state);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = toPixels(corners[i]);
        vertices[i].color = color;
        vertices[i].tex_coord = {texels[i].x, texels[i].y};
    }
    addClipped(pixels, state.gray, vertices);
}

void GatheringRenderer::drawSolidQuad(const Vec2 (&corners)[4], const DrawState& state) {
    if (state.color.a == 0) return;
    const SDL_Color color = vertexColor(state);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = toPixels(corners[i]);
        vertices[i].color = color;
        vertices[i].tex_coord = {0.f, 0.f};
    }
    addClipped(nullptr, false, vertices);
}

void GatheringRenderer::addClipped(const std::shared_ptr<TexturePixels>& pixels, bool gray,
                                   const SDL_Vertex (&quad)[4]) {
    if (!clips_.empty() && SDL_RectEmpty(&clips_.back())) return;  // SDL reads a 0 × 0 clip as none
    addPiece(pixels, gray, quad, 0);
}

void GatheringRenderer::addPiece(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4],
                                 int depth) {
    // SDL's software rasteriser multiplies a triangle's doubled area (pixels²) by texture coordinates (texels)
    // or colour values in 32-bit integers: past about 2^29 the products wrap, and a large picture comes out
    // scrambled (or the draw crashes). A quad whose product passes kSplitLimit, a quarter of that, is cut into
    // up to 8 × 8 pieces with the same mapping; pieces off the frame are dropped, the others cut again as
    // needed. Every backend draws the same pieces: SDL's software renderer spreads each piece's texels over
    // it on its own, and the offscreen frame shows the texels a window shows.
    constexpr double kSplitLimit = 1 << 27;
    constexpr int kMaxSplit = 8, kMaxDepth = 4;
    const SDL_FPoint& p0 = quad[0].position;
    const double ex = quad[1].position.x - p0.x, ey = quad[1].position.y - p0.y;
    const double fx = quad[3].position.x - p0.x, fy = quad[3].position.y - p0.y;
    const double doubledArea = std::fabs(ex * fy - ey * fx);
    double reach = 256.0;  // colour values
    if (pixels) {
        for (const SDL_Vertex& v : quad) {
            reach = std::max({reach, std::fabs(double{v.tex_coord.x}) + 1.0, std::fabs(double{v.tex_coord.y}) + 1.0});
        }
    }
    const double product = doubledArea * reach;
    if (product <= kSplitLimit || depth >= kMaxDepth) {
        gather(pixels, gray, quad);
        return;
    }
    const int n = std::min(kMaxSplit, static_cast<int>(std::ceil(std::sqrt(product / kSplitLimit))));
    // The grid's corners, shared by neighbouring pieces so they meet exactly. The quad is a parallelogram
    // (an affine image of a rectangle), so positions and texture coordinates interpolate linearly.
    auto lerp = [](const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& d, float s, float t) {
        return SDL_FPoint{a.x + (b.x - a.x) * s + (d.x - a.x) * t, a.y + (b.y - a.y) * s + (d.y - a.y) * t};
    };
    SDL_Vertex grid[kMaxSplit + 1][kMaxSplit + 1];
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(n), t = static_cast<float>(j) / static_cast<float>(n);
            grid[j][i].position = lerp(quad[0].position, quad[1].position, quad[3].position, s, t);
            grid[j][i].tex_coord = lerp(quad[0].tex_coord, quad[1].tex_coord, quad[3].tex_coord, s, t);
            grid[j][i].color = quad[0].color;
        }
    }
    const float right = static_cast<float>(outputWidth_), bottom = static_cast<float>(outputHeight_);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const SDL_Vertex piece[4] = {grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i]};
            const auto [minX, minY, maxX, maxY] = quadBounds(piece);
            if (maxX < 0.f || maxY < 0.f || minX > right || minY > bottom) continue;  // off the frame
            addPiece(pixels, gray, piece, depth + 1);
        }
    }
}

void GatheringRenderer::gather(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4]) {
    // SDL's software renderer cuts vertex positions to whole pixels, towards zero. Cutting them down here
    // instead makes a position above a band's top (negative in the band) land where it lands in the frame,
    // so bands meet without seams; every backend draws from the same whole corners.
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = quad[i];
        vertices[i].position = {std::floor(quad[i].position.x), std::floor(quad[i].position.y)};
    }
    if (flushed_) {  // more for a frame already drawn: it goes on from what was drawn
        gathering_ = shown_;
        flushed_ = false;
    }
    gathering_.add(pixels, gray, clips_.empty() ? nullptr : &clips_.back(), vertices);
}

void GatheringRenderer::pushClip(const Rect& worldRect) {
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
}

void GatheringRenderer::popClip() {
    if (clips_.empty()) {
        log("renderer", "popClip without a matching pushClip");
        return;
    }
    clips_.pop_back();
}

bool GatheringRenderer::flush() {
    if (flushed_) return false;
    flushed_ = true;
    measureDamage();
    const bool drew = !damage_.empty();
    if (drew) drawDamage(gathering_, damage_);
    std::swap(shown_, gathering_);
    shownValid_ = true;
    return drew;
}

void GatheringRenderer::measureDamage() {
    damage_.clear();
    const SDL_Rect whole{0, 0, outputWidth_, outputHeight_};
    if (!damageTracking_ || !shownValid_) {
        damage_.add(whole);
        return;
    }
    shown_.forgetDead();
    // Past about half the frame, drawing it all costs little more than sorting out what to skip.
    const long long giveUp = static_cast<long long>(outputWidth_) * outputHeight_ / 2;
    findDamage(shown_, gathering_, damageCheck_, giveUp, damage_);
}

}  // namespace engine
