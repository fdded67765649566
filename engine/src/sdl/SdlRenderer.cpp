#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "sdl/Damage.h"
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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) {
    Band band;
    band.renderer = renderer;
    bands_.push_back(std::move(band));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    setVisibleSize(visibleSize_);
    gathering_.reset(outputWidth_, outputHeight_, SDL_Color{0, 0, 0, 255});
}

SdlRenderer::SdlRenderer(SDL_Surface* target, std::vector<Band> bands) : target_(target), bands_(std::move(bands)) {
    for (Band& band : bands_) SDL_SetRenderDrawBlendMode(band.renderer, SDL_BLENDMODE_BLEND);
    setVisibleSize(visibleSize_);
    gathering_.reset(outputWidth_, outputHeight_, SDL_Color{0, 0, 0, 255});
    for (size_t i = 1; i < bands_.size(); ++i) workers_.emplace_back([this, i] { workerLoop(i); });
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(SDL_Surface* surface, int bandCount) {
    bandCount = std::clamp(bandCount, 1, std::max(1, surface->h));
    std::vector<Band> bands;
    bool failed = false;
    for (int i = 0; i < bandCount && !failed; ++i) {
        Band band;
        band.top = surface->h * i / bandCount;
        band.height = surface->h * (i + 1) / bandCount - band.top;
        band.rows = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<uint8_t*>(surface->pixels) + band.top * surface->pitch,
                                                       surface->w, band.height, surface->format->BitsPerPixel,
                                                       surface->pitch, surface->format->format);
        band.renderer = band.rows ? SDL_CreateSoftwareRenderer(band.rows) : nullptr;
        failed = !band.renderer;
        bands.push_back(std::move(band));
    }
    if (failed) {
        log("renderer", "no software renderer for a %dx%d frame: %s", surface->w, surface->h, SDL_GetError());
        for (Band& band : bands) {
            if (band.renderer) SDL_DestroyRenderer(band.renderer);
            if (band.rows) SDL_FreeSurface(band.rows);
        }
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(surface, std::move(bands)));
}

SdlRenderer::~SdlRenderer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    for (std::thread& worker : workers_) worker.join();
    for (Band& band : bands_) {
        for (auto& [pixels, entry] : band.textures) destroy(entry);
        if (target_) {  // the offscreen renderers are ours
            SDL_DestroyRenderer(band.renderer);
            SDL_FreeSurface(band.rows);
        }
    }
}

void SdlRenderer::setVisibleSize(Size visibleSize) {
    visibleSize_ = visibleSize;
    if (target_) {
        outputWidth_ = target_->w;
        outputHeight_ = target_->h;
    } else if (SDL_GetRendererOutputSize(bands_[0].renderer, &outputWidth_, &outputHeight_) != 0) {
        outputWidth_ = outputHeight_ = 0;
    }
    if (!target_) bands_[0].height = outputHeight_;
    scale_ = visibleSize_.width > 0.f ? static_cast<float>(outputWidth_) / visibleSize_.width : 1.f;
}

void SdlRenderer::beginFrame(Color4B clear) {
    // Whatever was gathered and never shown or read is dropped: the frame shown stays the one to compare with.
    clips_.clear();
    setVisibleSize(visibleSize_);  // the output may have been resized
    gathering_.reset(outputWidth_, outputHeight_, SDL_Color{clear.r, clear.g, clear.b, clear.a});
    shown_.letGo();
    flushed_ = false;
    for (Band& band : bands_) dropDeadTextures(band);
}

SDL_FPoint SdlRenderer::toPixels(Vec2 p) const {
    return {p.x * scale_, static_cast<float>(outputHeight_) - p.y * scale_};
}

void SdlRenderer::drawTexturedQuad(const Texture2D* texture, const Rect& rect, bool rotated,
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
    addQuad(pixels, state.gray, vertices);
}

void SdlRenderer::drawSolidQuad(const Vec2 (&corners)[4], const DrawState& state) {
    if (state.color.a == 0) return;
    const SDL_Color color = vertexColor(state);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = toPixels(corners[i]);
        vertices[i].color = color;
        vertices[i].tex_coord = {0.f, 0.f};
    }
    addQuad(nullptr, false, vertices);
}

void SdlRenderer::addQuad(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4]) {
    if (!clips_.empty() && SDL_RectEmpty(&clips_.back())) return;  // SDL reads a 0 × 0 clip as none
    addPiece(pixels, gray, quad, 0);
}

void SdlRenderer::addPiece(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4],
                           int depth) {
    // SDL's software rasteriser multiplies a triangle's doubled area (pixels²) by texture coordinates (texels)
    // or colour values in 32-bit integers: past about 2^29 the products wrap, and a large picture comes out
    // scrambled (or the draw crashes). A quad whose product passes kSplitLimit, a quarter of that, is cut into
    // up to 8 × 8 pieces with the same mapping; pieces off the frame are dropped, the others cut again as
    // needed.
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
        appendQuad(pixels, gray, quad);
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

void SdlRenderer::appendQuad(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4]) {
    // SDL's software renderer cuts vertex positions to whole pixels, towards zero. Cutting them down here
    // instead makes a position above a band's top (negative in the band) land where it lands in the frame,
    // so bands meet without seams.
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
}

void SdlRenderer::popClip() {
    if (clips_.empty()) {
        log("renderer", "popClip without a matching pushClip");
        return;
    }
    clips_.pop_back();
}

size_t SdlRenderer::cachedTextureCount() const {
    size_t count = 0;
    for (const Band& band : bands_) count += band.textures.size();
    return count;
}

bool SdlRenderer::flush() {
    if (flushed_) return false;
    flushed_ = true;
    measureDamage();
    const bool drew = !damage_.empty();
    if (drew) {
        // Uploads happen while planning, one thread at a time: they read the source pictures.
        size_t longestRun = 0;
        for (Band& band : bands_) {
            planBand(band);
            for (const Command& command : band.commands) {
                longestRun = std::max(longestRun, static_cast<size_t>(command.vertexCount / 4));
            }
        }
        for (size_t q = quadIndices_.size() / 6; q < longestRun; ++q) {
            for (int index : kQuadIndices) quadIndices_.push_back(static_cast<int>(4 * q) + index);
        }
        runBands();
    }
    std::swap(shown_, gathering_);
    shownValid_ = true;
    return drew;
}

void SdlRenderer::measureDamage() {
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

void SdlRenderer::planBand(Band& band) {
    band.commands.clear();
    band.vertices.clear();
    const SDL_Rect whole{0, 0, outputWidth_, outputHeight_};
    const std::vector<SDL_Rect>& rects = damage_.rects();
    if (rects.size() == 1 && SDL_RectEquals(&rects[0], &whole)) {
        planRect(band, nullptr);
        return;
    }
    for (const SDL_Rect& rect : rects) planRect(band, &rect);
}

void SdlRenderer::planRect(Band& band, const SDL_Rect* rect) {
    // Frame pixels until the commands, which are in the band's rows.
    const SDL_Rect rows{0, band.top, outputWidth_, band.height};
    SDL_Rect area = rows;
    if (rect && !SDL_IntersectRect(rect, &rows, &area)) return;
    auto inBand = [&](SDL_Rect r) {
        r.y -= band.top;
        return r;
    };
    Command clear;
    clear.kind = rect ? Command::Fill : Command::Clear;
    clear.clipped = rect != nullptr;
    clear.clip = inBand(area);
    band.commands.push_back(clear);

    const float top = static_cast<float>(band.top);
    for (const DrawItem& item : gathering_.items) {
        SDL_Rect reach;
        if (!SDL_IntersectRect(&item.box, &area, &reach)) continue;
        // The whole frame keeps each quad's own clip; a damaged rectangle clips everything to itself.
        bool clipped = rect != nullptr || item.clipped;
        SDL_Rect clip = area;
        if (item.clipped && !SDL_IntersectRect(&item.clip, &area, &clip)) continue;
        clip = inBand(clip);
        SDL_Texture* texture = nullptr;
        float w = 1.f, h = 1.f;
        if (item.pixels) {
            const std::shared_ptr<TexturePixels>& pixels = gathering_.textures[item.texture];
            texture = textureFor(band, pixels, item.gray);
            if (!texture) continue;  // the upload failed and said so
            w = static_cast<float>(pixels->surface->w);
            h = static_cast<float>(pixels->surface->h);
        }
        Command* last = band.commands.back().kind == Command::Draw ? &band.commands.back() : nullptr;
        if (!last || last->texture != texture || last->clipped != clipped ||
            (clipped && !SDL_RectEquals(&last->clip, &clip))) {
            Command draw;
            draw.texture = texture;
            draw.clipped = clipped;
            draw.clip = clip;
            draw.firstVertex = static_cast<int>(band.vertices.size());
            band.commands.push_back(draw);
            last = &band.commands.back();
        }
        for (const SDL_Vertex& source : item.vertices) {
            SDL_Vertex v = source;
            if (item.pixels) {
                v.tex_coord.x /= w;
                v.tex_coord.y /= h;
            }
            v.position.y -= top;
            band.vertices.push_back(v);
        }
        last->vertexCount += 4;
    }
}

void SdlRenderer::sendBand(size_t index) {
    Band& band = bands_[index];
    SDL_Renderer* renderer = band.renderer;
    const SDL_Color& clear = gathering_.clear;
    bool clipSet = false;
    SDL_Rect clipNow{};
    auto setClip = [&](bool clipped, const SDL_Rect& clip) {
        if (clipped == clipSet && (!clipped || SDL_RectEquals(&clip, &clipNow))) return;
        SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        clipSet = clipped;
        clipNow = clip;
    };
    SDL_RenderSetClipRect(renderer, nullptr);
    for (const Command& command : band.commands) {
        switch (command.kind) {
            case Command::Clear:
                setClip(false, command.clip);
                SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
                SDL_RenderClear(renderer);
                break;
            case Command::Fill:
                setClip(true, command.clip);
                SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer, &command.clip);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);  // solid quads blend
                break;
            case Command::Draw:
                setClip(command.clipped, command.clip);
                SDL_RenderGeometry(renderer, command.texture, &band.vertices[command.firstVertex], command.vertexCount,
                                   quadIndices_.data(), command.vertexCount / 4 * 6);
                break;
        }
    }
    SDL_RenderFlush(renderer);
}

void SdlRenderer::runBands() {
    if (workers_.empty()) {
        sendBand(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        busy_ = workers_.size();
        wake_.notify_all();
    }
    sendBand(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
}

void SdlRenderer::workerLoop(size_t index) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        sendBand(index);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }
}

SDL_Texture* SdlRenderer::textureFor(Band& band, const std::shared_ptr<TexturePixels>& pixels, bool gray) {
    CachedTexture& entry = band.textures[pixels.get()];
    if (entry.owner.lock() != pixels) {  // new entry, or a source that died and left its address to this one
        destroy(entry);
        entry = CachedTexture{};
        entry.owner = pixels;
    }
    if (gray) {
        if (!entry.gray || entry.grayRevision != pixels->revision) {
            entry.gray = uploadGray(band, pixels->surface, entry.gray);
            entry.grayRevision = pixels->revision;
        }
        return entry.gray;
    }
    if (!entry.plain || entry.plainRevision != pixels->revision) {
        entry.plain = upload(band, pixels->surface, entry.plain);
        entry.plainRevision = pixels->revision;
    }
    return entry.plain;
}

SDL_Texture* SdlRenderer::upload(Band& band, SDL_Surface* surface, SDL_Texture* existing) {
    if (existing) {
        int w = 0, h = 0;
        Uint32 format = 0;
        SDL_QueryTexture(existing, &format, nullptr, &w, &h);
        if (w == surface->w && h == surface->h) {
            if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0)) {
                SDL_UpdateTexture(existing, nullptr, converted->pixels, converted->pitch);
                SDL_FreeSurface(converted);
                return existing;
            }
        }
        SDL_DestroyTexture(existing);
    }
    SDL_Texture* created = SDL_CreateTextureFromSurface(band.renderer, surface);
    if (!created) {
        log("renderer", "cannot upload a %dx%d picture: %s", surface->w, surface->h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(created, SDL_BLENDMODE_BLEND);
    return created;
}

SDL_Texture* SdlRenderer::uploadGray(Band& band, SDL_Surface* surface, SDL_Texture* existing) {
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
    SDL_Texture* result = upload(band, copy, existing);
    SDL_FreeSurface(copy);
    return result;
}

void SdlRenderer::dropDeadTextures(Band& band) {
    for (auto it = band.textures.begin(); it != band.textures.end();) {
        if (it->second.owner.expired()) {
            destroy(it->second);
            it = band.textures.erase(it);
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
    flush();  // draws the damage, if any
    if (target_) {
        width = target_->w;
        height = target_->h;
        rgb.assign(static_cast<size_t>(width) * height * 3, 0);
        return SDL_ConvertPixels(width, height, target_->format->format, target_->pixels, target_->pitch,
                                 SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
    }
    SDL_Renderer* renderer = bands_[0].renderer;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
}

}  // namespace engine
