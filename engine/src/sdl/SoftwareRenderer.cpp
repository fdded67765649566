/*
 * Draws solid and textured quads into an in-memory 0xAARRGGBB frame with premultiplied alpha,
 * without a GPU. The draw calls only record: each quad is converted from y-up world units to
 * y-down frame pixels, cut to the current clip and appended to a command list. flush() then
 * replays the list in order on several threads, each owning its own band of rows, so painter's
 * order holds and no pixel needs a lock. A frame runs from beginFrame() through clips and draws to
 * readPixels(), which flushes first. Texture pixels are read in place where their format permits,
 * otherwise from converted copies cached by pictureFor().
 */
#include "sdl/SoftwareRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "resources/TexturePixels.h"

namespace engine {

namespace {

constexpr int kMaxThreads = 8;
constexpr int kLumaR = 306, kLumaG = 601, kLumaB = 117;  // the SDL renderer's grey weights, in 1/1024

// The weights add up to 1024, so white stays 255 and the result never leaves 0..255. The 512
// rounds to nearest.
inline uint32_t luma(uint32_t r, uint32_t g, uint32_t b) { return (kLumaR * r + kLumaG * g + kLumaB * b + 512) >> 10; }

// x × f ÷ 255, rounded, for x and f in 0..255.
inline uint32_t mul255(uint32_t x, uint32_t f) {
    // Avoids a division: 255 × 255 gives t = 65153, then (65153 + 254) >> 8 = 255, so full times
    // full stays full.
    const uint32_t t = x * f + 128;
    return (t + (t >> 8)) >> 8;
}

// Both 8-bit channels of 0x00XX00YY times f ÷ 255.
inline uint32_t mulPair(uint32_t pair, uint32_t f) {
    // A lane peaks at 255 × 255 + 128 = 65153, and at 65407 after the correction term. Both fit in
    // 16 bits, so the low channel never carries into the high one.
    const uint32_t t = pair * f + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Premultiplied `src` over `dst`.
inline uint32_t over(uint32_t src, uint32_t dst) {
    // Needs src channels no larger than src alpha. Each sum then stays within 255 and the plain
    // addition cannot carry between channels. Half-transparent red 0x80800000 over opaque black
    // keeps 127 of the black's alpha, and 128 + 127 = 255 leaves the pixel opaque.
    const uint32_t inverse = 255 - (src >> 24);
    return src + (mulPair(dst & 0x00FF00FFu, inverse) | (mulPair((dst >> 8) & 0x00FF00FFu, inverse) << 8));
}

inline uint32_t premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (mul255(r, a) << 16) | (mul255(g, a) << 8) | mul255(b, a);
}

// The draw colour as channel factors for premultiplied texels.
struct Tint {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    // The texel is already multiplied by its own alpha, and r, g and b already carry the draw
    // alpha, so one multiplication per channel applies both. Colour stays at or below alpha, as
    // over() requires.
    uint32_t apply(uint32_t texel) const {
        return (mul255(texel >> 24, a) << 24) | (mul255((texel >> 16) & 255, r) << 16) |
               (mul255((texel >> 8) & 255, g) << 8) | mul255(texel & 255, b);
    }
};

// Premultiplies the draw colour: white at alpha 128 becomes 128 in all four factors. With gray
// set, the colour is reduced to its luma here, while pictureFor() does the same for the texels, so
// their product is grey too.
Tint tintFor(const DrawState& state) {
    Color4B c = state.color;
    if (state.gray) {
        const uint8_t y = static_cast<uint8_t>(luma(c.r, c.g, c.b));
        c = {y, y, y, c.a};
    }
    return {mul255(c.r, c.a), mul255(c.g, c.a), mul255(c.b, c.a), c.a};
}

}  // namespace

// One recorded operation, with everything resolved at record time. Later changes to the clip or
// the visible size do not affect it, and the workers only read it.
struct SoftwareRenderer::Command {
    enum class Kind { Clear, Solid, Textured } kind = Kind::Solid;
    Vec2 corners[4];  // frame pixels
    PixelBox box;     // bounding box ∩ clip
    uint32_t colour = 0;  // Clear and Solid: premultiplied
    Tint tint;
    std::shared_ptr<const Picture> picture;
    std::shared_ptr<const TexturePixels> pixels;  // holds a picture read in place until it is drawn
    // Texel coordinates at a pixel centre: u = u0 + dudx·x + dudy·y (same for v), clamped to the region.
    float u0 = 0, dudx = 0, dudy = 0, v0 = 0, dvdx = 0, dvdy = 0;
    float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
};

// The calling thread draws band 0, so only threads − 1 workers are started. hardware_concurrency()
// may return 0, which the clamp raises to 1, and the limit to height_ gives each band at least one
// row.
SoftwareRenderer::SoftwareRenderer(int width, int height, int threads)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      frame_(static_cast<size_t>(width_) * height_, 0xFF000000u) {
    if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, kMaxThreads);
    threads = std::min(threads, height_);
    for (int band = 1; band < threads; ++band) workers_.emplace_back([this, band] { workerLoop(band); });
    setVisibleSize(visibleSize_);
}

SoftwareRenderer::~SoftwareRenderer() {
    {
        // Setting the flag under the mutex keeps a worker from missing the wake-up between testing
        // its condition and going to sleep. The joins must finish before the members the workers
        // use are destroyed.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

// The scale comes from the width alone and serves both axes. A 1280-pixel frame showing 640 units
// has scale 2, and at height 720 the point (10, 20) lands on pixel (20, 680).
void SoftwareRenderer::setVisibleSize(Size visibleSize) {
    visibleSize_ = visibleSize;
    scale_ = visibleSize_.width > 0.f ? static_cast<float>(width_) / visibleSize_.width : 1.f;
}

Vec2 SoftwareRenderer::toPixels(Vec2 p) const { return {p.x * scale_, static_cast<float>(height_) - p.y * scale_}; }

void SoftwareRenderer::beginFrame(Color4B clear) {
    commands_.clear();  // an unread frame is never rasterised
    clips_.clear();
    Command command;
    command.kind = Command::Kind::Clear;
    command.colour = premultiplied(clear.r, clear.g, clear.b, clear.a);
    command.box = {0, 0, width_, height_};
    commands_.push_back(std::move(command));
    // The cache holds its owners weakly, so it never keeps a texture's pixels alive. Entries whose
    // pixels are gone are dropped once per frame.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        it = it->second.owner.expired() ? pictures_.erase(it) : std::next(it);
    }
}

SoftwareRenderer::PixelBox SoftwareRenderer::currentClip() const {
    return clips_.empty() ? PixelBox{0, 0, width_, height_} : clips_.back();
}

// The y axis flips, so the rectangle's top edge becomes y0 and its bottom edge y1. Intersecting
// with the enclosing clip means a nested clip can only shrink the area.
void SoftwareRenderer::pushClip(const Rect& worldRect) {
    const Vec2 bottomLeft = toPixels(worldRect.origin);
    const Vec2 topRight = toPixels({worldRect.getMaxX(), worldRect.getMaxY()});
    PixelBox clip{static_cast<int>(std::lround(bottomLeft.x)), static_cast<int>(std::lround(topRight.y)),
                  static_cast<int>(std::lround(topRight.x)), static_cast<int>(std::lround(bottomLeft.y))};
    const PixelBox outer = currentClip();
    clip = {std::max(clip.x0, outer.x0), std::max(clip.y0, outer.y0), std::min(clip.x1, outer.x1),
            std::min(clip.y1, outer.y1)};
    // Pushed even when the intersection is empty, so that each popClip() still finds its match.
    clips_.push_back(clip);
}

void SoftwareRenderer::popClip() {
    if (clips_.empty()) {
        log("renderer", "popClip without a matching pushClip");
        return;
    }
    clips_.pop_back();
}

void SoftwareRenderer::record(Command&& command, const Vec2 (&corners)[4]) {
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        command.corners[i] = toPixels(corners[i]);
        minX = std::min(minX, command.corners[i].x);
        maxX = std::max(maxX, command.corners[i].x);
        minY = std::min(minY, command.corners[i].y);
        maxY = std::max(maxY, command.corners[i].y);
    }
    if (!(minX <= maxX && minY <= maxY)) return;  // NaN corners
    const PixelBox clip = currentClip();
    // Floor and ceil widen the bounds outwards so no covered pixel is lost. x1 and y1 are
    // exclusive. Quads wholly outside the clip are dropped here and cost nothing in flush().
    const PixelBox box{std::max(clip.x0, static_cast<int>(std::floor(minX))),
                       std::max(clip.y0, static_cast<int>(std::floor(minY))),
                       std::min(clip.x1, static_cast<int>(std::ceil(maxX))),
                       std::min(clip.y1, static_cast<int>(std::ceil(maxY)))};
    if (box.empty()) return;
    command.box = box;
    commands_.push_back(std::move(command));
}

void SoftwareRenderer::drawSolidQuad(const Vec2 (&corners)[4], const DrawState& state) {
    if (state.color.a == 0) return;
    const Tint tint = tintFor(state);
    Command command;
    command.kind = Command::Kind::Solid;
    // tintFor() has already multiplied the colour by its alpha, so the factors are packed
    // unchanged as a premultiplied pixel.
    command.colour = (tint.a << 24) | (tint.r << 16) | (tint.g << 8) | tint.b;
    record(std::move(command), corners);
}

void SoftwareRenderer::drawTexturedQuad(const Texture2D* texture, const Rect& region, bool rotated,
                                        const Vec2 (&corners)[4], const DrawState& state) {
    if (!texture || !texture->hasPixels() || state.color.a == 0) return;
    std::shared_ptr<const Picture> picture = pictureFor(*texture, state.gray);
    if (!picture || picture->width == 0 || picture->height == 0) return;

    Command command;
    command.kind = Command::Kind::Textured;
    command.tint = tintFor(state);
    // The texel corners, mapped affinely over the parallelogram P0 + s·(P1 − P0) + t·(P3 − P0).
    Vec2 texels[4];
    regionCorners(region, rotated, texels);
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i]);
    // Corners 0, 1 and 3 define the mapping, and corner 2 is taken to complete the parallelogram.
    // det is its signed area, and a nearly flat quad is skipped because the next step divides by
    // it.
    const Vec2 e1 = p[1] - p[0], e2 = p[3] - p[0];
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-6f) return;
    const Vec2 a = texels[1] - texels[0], b = texels[3] - texels[0];
    // Inverse of the matrix with columns e1 and e2. For e1 = (64, 0) and e2 = (0, −32), det is
    // −2048, dsdx is 1/64 and dtdy is −1/32. A region 32 texels wide then has dudx = 0.5, one
    // texel per two pixels.
    const float dsdx = e2.y / det, dsdy = -e2.x / det, dtdx = -e1.y / det, dtdy = e1.x / det;
    command.dudx = dsdx * a.x + dtdx * b.x;
    command.dudy = dsdy * a.x + dtdy * b.x;
    command.dvdx = dsdx * a.y + dtdx * b.y;
    command.dvdy = dsdy * a.y + dtdy * b.y;
    // Carries the mapping back to frame position (0, 0), so rasterise() can evaluate it at
    // absolute pixel centres wherever the clip cuts the quad.
    command.u0 = texels[0].x - command.dudx * p[0].x - command.dudy * p[0].y;
    command.v0 = texels[0].y - command.dvdx * p[0].x - command.dvdy * p[0].y;
    // Nearest texels stay inside the region (and the picture), so neighbours on a sheet never bleed in.
    const float regionW = rotated ? region.size.height : region.size.width;
    const float regionH = rotated ? region.size.width : region.size.height;
    command.uMin = std::max(0.f, region.getMinX());
    command.vMin = std::max(0.f, region.getMinY());
    // The small margin makes truncation land on the last texel inside: a region ending at 64
    // clamps to 63.999, which is texel 63.
    command.uMax = std::min(static_cast<float>(picture->width), region.getMinX() + regionW) - 0.001f;
    command.vMax = std::min(static_cast<float>(picture->height), region.getMinY() + regionH) - 0.001f;
    // An empty region, or one beyond the picture, has no texel to show. The clamp in
    // texturedSpan() also needs its low bound at or below its high one.
    if (command.uMax < command.uMin || command.vMax < command.vMin) return;
    // Only in-place pictures need this hold; converted ones own their texels.
    if (picture->bytes != nullptr) command.pixels = texture->getPixels();
    command.picture = std::move(picture);
    record(std::move(command), corners);
}

// Returns the cached picture for these pixels, rebuilding it when their revision has moved on.
// Plain and grey forms have separate slots and revisions, so one can be current while the other is
// stale. Replacing a slot leaves recorded commands alone, since they share ownership of the
// picture they were given.
std::shared_ptr<const SoftwareRenderer::Picture> SoftwareRenderer::pictureFor(const Texture2D& texture, bool gray) {
    const std::shared_ptr<TexturePixels>& pixels = texture.getPixels();
    if (!pixels || !pixels->surface) return nullptr;
    CachedPicture& entry = pictures_[pixels.get()];
    // The key is an address, which a new object may reuse after the old one is freed. Comparing
    // owners stops such an object from inheriting the old picture.
    if (entry.owner.lock() != pixels) entry = CachedPicture{pixels, nullptr, nullptr, 0, 0};

    std::shared_ptr<const Picture>& slot = gray ? entry.gray : entry.plain;
    uint64_t& revision = gray ? entry.grayRevision : entry.plainRevision;
    if (slot && revision == pixels->revision) return slot;

    auto picture = std::make_shared<Picture>();
    SDL_Surface* rgba = pixels->surface;
    // A plain RGBA picture is read where it lies: texels written later (a glyph page filling up) lie outside
    // every region drawn before them.
    if (!gray && rgba->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(rgba)) {
        picture->width = rgba->w;
        picture->height = rgba->h;
        picture->bytes = static_cast<const uint8_t*>(rgba->pixels);
        picture->pitch = rgba->pitch;
        slot = std::move(picture);
        revision = pixels->revision;
        return slot;
    }
    SDL_Surface* converted = nullptr;
    if (rgba->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted = SDL_ConvertSurfaceFormat(pixels->surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!converted) {
            log("renderer", "cannot read a %dx%d picture: %s", pixels->surface->w, pixels->surface->h, SDL_GetError());
            // The slot and its revision are left as they were, so the next draw tries the
            // conversion again.
            return nullptr;
        }
        rgba = converted;
    }
    picture->width = rgba->w;
    picture->height = rgba->h;
    // Rows are packed without padding, so texturedSpan() steps by width here, whereas the source
    // rows step by pitch.
    picture->texels.resize(static_cast<size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        uint32_t* out = &picture->texels[static_cast<size_t>(y) * rgba->w];
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* c = row + 4 * x;  // R, G, B, A in memory order
            if (gray) {
                const uint32_t y8 = luma(c[0], c[1], c[2]);
                out[x] = premultiplied(y8, y8, y8, c[3]);
            } else {
                out[x] = premultiplied(c[0], c[1], c[2], c[3]);
            }
        }
    }
    SDL_UnlockSurface(rgba);
    // Only the temporary conversion is freed; the original surface belongs to the texture's
    // pixels.
    if (converted != nullptr) SDL_FreeSurface(converted);
    slot = std::move(picture);
    revision = pixels->revision;
    return slot;
}

// Draws the part of one command that falls in rows rowBegin to rowEnd − 1. Concurrent calls must
// be given disjoint row ranges, because frame_ is written without a lock.
void SoftwareRenderer::rasterise(const Command& c, int rowBegin, int rowEnd) {
    const int y0 = std::max(c.box.y0, rowBegin), y1 = std::min(c.box.y1, rowEnd);
    if (c.kind == Command::Kind::Clear) {
        for (int y = y0; y < y1; ++y) {
            std::fill_n(&frame_[static_cast<size_t>(y) * width_ + c.box.x0], c.box.x1 - c.box.x0, c.colour);
        }
        return;
    }
    const bool opaqueSolid = c.kind == Command::Kind::Solid && (c.colour >> 24) == 255;
    const bool plainTexels = c.tint.identity();
    for (int y = y0; y < y1; ++y) {
        // Where this row's pixel centres cross the quad's edges.
        const float yc = static_cast<float>(y) + 0.5f;
        float left = INFINITY, right = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = c.corners[i], b = c.corners[(i + 1) % 4];
            // Half-open in y: a corner shared by two edges running the same way counts once, and a
            // horizontal edge never counts, which also keeps b.y − a.y from being zero.
            if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) {
                const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // A row with no crossing still holds the infinities and is skipped.
        if (!(left < right)) continue;
        // Takes pixels whose centre lies in [left, right). From 10.2 to 13.5 that is 10, 11 and
        // 12; centre 13.5 goes to a quad starting there, so quads sharing an edge neither overlap
        // nor leave a gap.
        const int x0 = std::max(c.box.x0, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(c.box.x1, static_cast<int>(std::ceil(right - 0.5f)));
        if (x0 >= x1) continue;
        uint32_t* out = &frame_[static_cast<size_t>(y) * width_];

        if (c.kind == Command::Kind::Solid) {
            if (opaqueSolid) {
                std::fill(out + x0, out + x1, c.colour);
            } else {
                for (int x = x0; x < x1; ++x) out[x] = over(c.colour, out[x]);
            }
            continue;
        }
        // Sampling starts at the clipped x0, so cutting off the left side does not shift the
        // texture.
        const float xc = static_cast<float>(x0) + 0.5f;
        const float u = c.u0 + c.dudx * xc + c.dudy * yc;
        const float v = c.v0 + c.dvdx * xc + c.dvdy * yc;
        if (plainTexels) {
            texturedSpan<false>(c, out, x0, x1, u, v);
        } else {
            texturedSpan<true>(c, out, x0, x1, u, v);
        }
    }
}

// One row of a textured quad, texel coordinates in 16.16 fixed point from the first pixel centre.
template <bool Tinted>
void SoftwareRenderer::texturedSpan(const Command& c, uint32_t* out, int x0, int x1, float u, float v) {
    constexpr float kOne = 65536.f;
    const Picture& picture = *c.picture;
    const uint32_t* texels = picture.texels.data();
    const int stride = picture.width;
    const uint8_t* bytes = picture.bytes;
    const int pitch = picture.pitch;
    // Along a row only x changes, so one addition per coordinate replaces the full mapping. With u
    // = 0.25 and dudx = 0.5, fu runs 16384, 49152, 81920, giving texels 0, 0, 1.
    int32_t fu = static_cast<int32_t>(u * kOne), fv = static_cast<int32_t>(v * kOne);
    const int32_t du = static_cast<int32_t>(c.dudx * kOne), dv = static_cast<int32_t>(c.dvdx * kOne);
    const int32_t uLow = static_cast<int32_t>(c.uMin * kOne), uHigh = static_cast<int32_t>(c.uMax * kOne);
    const int32_t vLow = static_cast<int32_t>(c.vMin * kOne), vHigh = static_cast<int32_t>(c.vMax * kOne);
    for (int x = x0; x < x1; ++x, fu += du, fv += dv) {
        // Clamping before the shift keeps rounding drift at the quad's edges from reaching texels
        // outside the region.
        const int tx = std::clamp(fu, uLow, uHigh) >> 16;
        const int ty = std::clamp(fv, vLow, vHigh) >> 16;
        uint32_t texel;
        if (bytes != nullptr) {
            // In-place bytes have straight alpha, so each texel is premultiplied as it is read.
            // Opaque ones need only packing.
            const uint8_t* p = bytes + ty * pitch + 4 * tx;  // R, G, B, A in memory order
            if (p[3] == 0) continue;  // transparent
            texel = p[3] == 255 ? 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]
                                : premultiplied(p[0], p[1], p[2], p[3]);
        } else {
            texel = texels[ty * stride + tx];
            if (texel < 0x01000000u) continue;  // transparent
        }
        if constexpr (Tinted) texel = c.tint.apply(texel);
        // An opaque texel replaces the pixel, which saves the blend.
        out[x] = (texel >= 0xFF000000u) ? texel : over(texel, out[x]);
    }
}

void SoftwareRenderer::runBands(int band) {
    const int bands = threadCount();
    // Each band ends where the next begins, so the integer division loses no row: 10 rows in 4
    // bands split at 0, 2, 5, 7 and 10.
    const int rowBegin = height_ * band / bands, rowEnd = height_ * (band + 1) / bands;
    for (const Command& command : commands_) rasterise(command, rowBegin, rowEnd);
}

void SoftwareRenderer::workerLoop(int band) {
    uint64_t seen = 0;
    while (true) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Comparing with the last generation seen ignores spurious wake-ups and makes each
            // worker draw its band once per flush, even if the notification came before it was
            // waiting.
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        runBands(band);
        {
            // Counting down under the mutex also makes this band's pixels visible to flush() once
            // it reads busy_ as 0.
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        done_.notify_one();
    }
}

// Returns only when all bands are finished. With nothing recorded it does nothing, so reading
// twice gives the same frame.
void SoftwareRenderer::flush() {
    if (commands_.empty()) return;
    if (!workers_.empty()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // busy_ must be set together with the new generation; otherwise a fast worker could
            // count down before the total was in place.
            busy_ = static_cast<int>(workers_.size());
            ++generation_;
        }
        wake_.notify_all();
    }
    runBands(0);
    if (!workers_.empty()) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return busy_ == 0; });
    }
    // Waits until here because the workers iterate over this list. Clearing it also releases the
    // pictures and pixels the commands held.
    commands_.clear();
}

// Writes tightly packed 3-byte RGB with the top row first, resizing the caller's buffer to fit.
bool SoftwareRenderer::readPixels(std::vector<uint8_t>& rgb, int& width, int& height) {
    flush();
    width = width_;
    height = height_;
    rgb.resize(static_cast<size_t>(width_) * height_ * 3);
    for (size_t i = 0; i < frame_.size(); ++i) {
        const uint32_t p = frame_[i];  // opaque after the clear, so premultiplied = straight
        rgb[3 * i + 0] = static_cast<uint8_t>(p >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(p >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(p);
    }
    return true;
}

}  // namespace engine
