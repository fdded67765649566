#include "sdl/PixmanRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Log.h"
#include "resources/TexturePixels.h"

namespace engine {

namespace {

uint8_t times(uint8_t a, uint8_t b) {  // a × b / 255, rounded
    const unsigned t = unsigned{a} * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// The colour premultiplied, as 0xAARRGGBB.
uint32_t premultiplied(const SDL_Color& c) {
    return uint32_t{c.a} << 24 | uint32_t{times(c.r, c.a)} << 16 | uint32_t{times(c.g, c.a)} << 8 | times(c.b, c.a);
}

// Whether SDL's software renderer takes the quad's two triangles (0 1 2, 0 2 3) for a rectangle and copies the
// region as a (maybe mirrored) blit, texel centres on pixel centres, rather than drawing triangles, which
// spread the region's first to last texel over the quad. The same test on the same corners.
bool sdlCopiesAsRect(const SDL_Vertex (&v)[4]) {
    const SDL_FPoint &p0 = v[0].position, &p2 = v[2].position, &p3 = v[3].position;
    auto pick = [](const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, bool least) -> const SDL_FPoint& {
        auto before = [least](const SDL_FPoint& x, const SDL_FPoint& y) {
            return least ? x.x <= y.x && x.y <= y.y : x.x >= y.x && x.y >= y.y;
        };
        if (before(a, b)) return before(a, c) ? a : c;
        return before(b, c) ? b : c;
    };
    const SDL_FPoint& a = pick(p0, p2, p3, true);
    const SDL_FPoint& b = pick(p0, p2, p3, false);
    const SDL_FPoint& c = (&p0 != &a && &p0 != &b) ? p0 : (&p2 != &a && &p2 != &b) ? p2 : p3;
    // The other corner of the first triangle: the one of 0, 1, 2 that is neither a nor b.
    const SDL_FPoint& p1 = v[1].position;
    const SDL_FPoint& c2 = (&p0 != &a && &p0 != &b) ? p0 : (&p1 != &a && &p1 != &b) ? p1 : p2;
    auto rectangle = [&](const SDL_FPoint& k) { return (a.x == k.x && b.y == k.y) || (a.y == k.y && b.x == k.x); };
    return rectangle(c) && rectangle(c2);
}

}  // namespace

std::unique_ptr<PixmanRenderer> PixmanRenderer::offscreen(SDL_Surface* surface, int bandCount) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || surface->pitch % 4 != 0 || !surface->pixels) {
        log("renderer", "the offscreen frame must be ARGB8888");
        return nullptr;
    }
    return std::unique_ptr<PixmanRenderer>(new PixmanRenderer(surface, std::clamp(bandCount, 1, std::max(1, surface->h))));
}

PixmanRenderer::PixmanRenderer(SDL_Surface* target, int bands) : target_(target), bands_(static_cast<size_t>(bands)) {
    strips_ = std::min(target->h, bands * kStripsPerBand);
    start();
    for (size_t i = 1; i < bands_.size(); ++i) workers_.emplace_back([this, i] { workerLoop(i); });
}

PixmanRenderer::~PixmanRenderer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    for (std::thread& worker : workers_) worker.join();
    for (auto& [pixels, picture] : pictures_) {
        if (picture.plain.image) pixman_image_unref(picture.plain.image);
        if (picture.gray.image) pixman_image_unref(picture.gray.image);
    }
}

bool PixmanRenderer::outputSize(int& width, int& height) const {
    width = target_->w;
    height = target_->h;
    return true;
}

void PixmanRenderer::dropDeadTextures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.plain.image) pixman_image_unref(it->second.plain.image);
            if (it->second.gray.image) pixman_image_unref(it->second.gray.image);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

const PixmanRenderer::Converted* PixmanRenderer::pictureFor(const std::shared_ptr<TexturePixels>& pixels, bool gray) {
    Picture& entry = pictures_[pixels.get()];
    if (entry.owner.lock() != pixels) {  // new entry, or a source that died and left its address to this one
        if (entry.plain.image) pixman_image_unref(entry.plain.image);
        if (entry.gray.image) pixman_image_unref(entry.gray.image);
        entry = Picture{};
        entry.owner = pixels;
    }
    Converted& converted = gray ? entry.gray : entry.plain;
    if (!converted.image || converted.revision != pixels->revision) {
        if (!convert(pixels->surface, gray, converted)) return nullptr;
        converted.revision = pixels->revision;
    }
    return &converted;
}

bool PixmanRenderer::convert(const SDL_Surface* surface, bool gray, Converted& out) {
    const int w = surface->w, h = surface->h;
    if (out.image && (pixman_image_get_width(out.image) != w || pixman_image_get_height(out.image) != h)) {
        pixman_image_unref(out.image);
        out.image = nullptr;
    }
    if (!out.image) out.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
    if (!out.image) {
        log("renderer", "pixman cannot hold a %dx%d picture", w, h);
        return false;
    }
    uint32_t* bits = pixman_image_get_data(out.image);
    const int stride = pixman_image_get_stride(out.image) / 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        uint32_t* into = bits + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + 4 * x;  // R, G, B, A in memory order
            uint8_t r = p[0], g = p[1], b = p[2];
            const uint8_t a = p[3];
            if (gray) r = g = b = luma(r, g, b);
            r = times(r, a);
            g = times(g, a);
            b = times(b, a);
            into[x] = uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
        }
    }
    return true;
}

void PixmanRenderer::drawDamage(const Drawing& drawing, const DamageRegion& damage) {
    // Pictures are converted here, one thread at a time; the bands only read them.
    pieces_.assign(drawing.items.size(), Piece{});
    reached_.resize(damage.rects().size());
    for (std::vector<uint32_t>& items : reached_) items.clear();
    for (size_t i = 0; i < drawing.items.size(); ++i) {
        const DrawItem& item = drawing.items[i];
        bool reached = false;
        for (size_t r = 0; r < damage.rects().size(); ++r) {
            if (!SDL_HasIntersection(&item.box, &damage.rects()[r])) continue;
            reached_[r].push_back(static_cast<uint32_t>(i));
            reached = true;
        }
        if (reached) preparePiece(drawing, item, pieces_[i]);
    }
    drawing_ = &drawing;
    damage_ = &damage;
    runBands();
}

namespace {

// The transform from frame pixels counted from `origin` to texels that puts texel coordinates t[i] at the
// corners p[i] of a triangle. SDL cuts exact texel coordinates down; pixman's nearest texel takes a sample on
// a texel's edge to the texel before: a nudge of 2⁻⁹ texel, more than pixman's 16.16 rounding over a few
// hundred pixels, takes it to the one SDL takes.
bool mapping(const SDL_FPoint (&p)[3], const double (&t)[3][2], SDL_FPoint origin, pixman_transform_t& out) {
    const double ex = p[1].x - p[0].x, ey = p[1].y - p[0].y, fx = p[2].x - p[0].x, fy = p[2].y - p[0].y;
    const double det = ex * fy - ey * fx;
    if (det == 0.0) return false;
    constexpr double kNudge = 1.0 / 512.0;
    pixman_transform_init_identity(&out);
    for (int axis = 0; axis < 2; ++axis) {
        const double se = t[1][axis] - t[0][axis], sf = t[2][axis] - t[0][axis];
        const double mx = (se * fy - sf * ey) / det, my = (sf * ex - se * fx) / det;
        const double at = t[0][axis] + mx * (origin.x - p[0].x) + my * (origin.y - p[0].y) + kNudge;
        out.matrix[axis][0] = pixman_double_to_fixed(mx);
        out.matrix[axis][1] = pixman_double_to_fixed(my);
        out.matrix[axis][2] = pixman_double_to_fixed(at);
    }
    return true;
}

}  // namespace

void PixmanRenderer::preparePiece(const Drawing& drawing, const DrawItem& item, Piece& piece) {
    const SDL_Vertex(&v)[4] = item.vertices;
    // Texel coordinates of the corners, in the view; a solid quad's are those of one texel.
    double t[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    if (item.pixels) {
        piece.picture = pictureFor(drawing.textures[static_cast<size_t>(item.texture)], item.gray);
        if (!piece.picture) return;
        const int w = pixman_image_get_width(piece.picture->image), h = pixman_image_get_height(piece.picture->image);
        // The view: the texels the region covers, within the picture.
        float minU = v[0].tex_coord.x, maxU = minU, minV = v[0].tex_coord.y, maxV = minV;
        for (const SDL_Vertex& corner : v) {
            minU = std::min(minU, corner.tex_coord.x);
            maxU = std::max(maxU, corner.tex_coord.x);
            minV = std::min(minV, corner.tex_coord.y);
            maxV = std::max(maxV, corner.tex_coord.y);
        }
        piece.viewX = std::clamp(static_cast<int>(std::floor(minU)), 0, w);
        piece.viewY = std::clamp(static_cast<int>(std::floor(minV)), 0, h);
        piece.viewWidth = std::clamp(static_cast<int>(std::ceil(maxU)), 0, w) - piece.viewX;
        piece.viewHeight = std::clamp(static_cast<int>(std::ceil(maxV)), 0, h) - piece.viewY;
        if (piece.viewWidth <= 0 || piece.viewHeight <= 0) return;
        // SDL's software renderer takes whole texels; drawing triangles, it spreads a region's first to last
        // texel over the quad (the last row and column of texels show only at the far edge): so here, texel
        // for texel.
        const bool spread = !sdlCopiesAsRect(v);
        const int viewAt[2] = {piece.viewX, piece.viewY};
        // The window hands SDL coordinates divided by the picture's size, which SDL multiplies back and cuts.
        const float size[2] = {static_cast<float>(w), static_cast<float>(h)};
        float texel[4][2];
        float most[2] = {-1e30f, -1e30f}, least[2] = {1e30f, 1e30f};
        for (int i = 0; i < 4; ++i) {
            const float uv[2] = {v[i].tex_coord.x, v[i].tex_coord.y};
            for (int axis = 0; axis < 2; ++axis) {
                const float normalised = uv[axis] / size[axis];
                texel[i][axis] = std::trunc(normalised * size[axis]);
                most[axis] = std::max(most[axis], texel[i][axis]);
                least[axis] = std::min(least[axis], texel[i][axis]);
            }
        }
        for (int i = 0; i < 4; ++i) {
            for (int axis = 0; axis < 2; ++axis) {
                const bool last = spread && texel[i][axis] == most[axis] && most[axis] > least[axis];
                t[i][axis] = texel[i][axis] - (last ? 1.f : 0.f) - static_cast<float>(viewAt[axis]);
            }
        }
    }
    piece.originX = static_cast<int>(v[0].position.x);
    piece.originY = static_cast<int>(v[0].position.y);
    const SDL_FPoint origin = v[0].position;
    const SDL_FPoint &p0 = v[0].position, &p1 = v[1].position, &p2 = v[2].position, &p3 = v[3].position;
    piece.upright = (p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x) ||
                    (p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y);
    if (piece.upright) {
        const SDL_FPoint tri[3] = {p0, p1, p3};
        const double tt[3][2] = {{t[0][0], t[0][1]}, {t[1][0], t[1][1]}, {t[3][0], t[3][1]}};
        if (!mapping(tri, tt, origin, piece.transform)) return;
        const float x0 = std::min(p0.x, p2.x), y0 = std::min(p0.y, p2.y);
        piece.box = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::fabs(p2.x - p0.x)),
                     static_cast<int>(std::fabs(p2.y - p0.y))};
    } else {
        // Two triangles, 0 1 2 and 0 2 3, each with its own mapping, as SDL draws them.
        constexpr int kCorners[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int k = 0; k < 2; ++k) {
            Triangle& triangle = piece.triangles[k];
            double tt[3][2];
            for (int i = 0; i < 3; ++i) {
                triangle.corners[i] = v[kCorners[k][i]].position;
                tt[i][0] = t[kCorners[k][i]][0];
                tt[i][1] = t[kCorners[k][i]][1];
            }
            triangle.drawn = mapping(triangle.corners, tt, origin, triangle.transform);
        }
        // Corners that still make a parallelogram after the cut give both halves one mapping.
        piece.oneMapping = p0.x + p2.x == p1.x + p3.x && p0.y + p2.y == p1.y + p3.y;
    }
    piece.color = v[0].color;
    piece.drawn = true;
}

void PixmanRenderer::drawStrips(size_t index) {
    for (int strip; (strip = nextStrip_.fetch_add(1)) < strips_;) drawStrip(bands_[index], strip);
}

void PixmanRenderer::drawStrip(Band& band, int strip) {
    const int top = target_->h * strip / strips_;
    const SDL_Rect rows{0, top, target_->w, target_->h * (strip + 1) / strips_ - top};
    const SDL_Color& clear = drawing_->clear;
    const uint32_t clearPixel = uint32_t{clear.a} << 24 | uint32_t{clear.r} << 16 | uint32_t{clear.g} << 8 | clear.b;
    auto* bits = static_cast<uint32_t*>(target_->pixels);
    for (size_t r = 0; r < damage_->rects().size(); ++r) {
        SDL_Rect area;
        if (!SDL_IntersectRect(&damage_->rects()[r], &rows, &area)) continue;
        pixman_fill(bits, target_->pitch / 4, 32, area.x, area.y, area.w, area.h, clearPixel);
        for (uint32_t i : reached_[r]) {
            const Piece& piece = pieces_[i];
            SDL_Rect reach;
            if (!piece.drawn || !SDL_IntersectRect(&drawing_->items[i].box, &area, &reach)) continue;
            drawPiece(band, piece, reach);
        }
    }
}

void PixmanRenderer::coverRows(const Triangle& triangle, const SDL_Rect& reach, std::vector<Span>& spans) {
    // SDL's rule: a pixel is the triangle's when its centre lies inside, or on a top or left edge. Along a row,
    // each edge's function is linear in x, so each edge keeps a run of columns.
    const SDL_FPoint(&d)[3] = triangle.corners;
    auto cross = [](const SDL_FPoint& a, const SDL_FPoint& b, double cx, double cy) {
        return (double{b.x} - a.x) * (cy - a.y) - (double{b.y} - a.y) * (cx - a.x);
    };
    const double area = cross(d[0], d[1], d[2].x, d[2].y);
    const bool clockwise = area > 0;
    const double sign = clockwise ? 1.0 : -1.0;
    auto topLeft = [clockwise](const SDL_FPoint& a, const SDL_FPoint& b) {
        if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
        return (a.y == b.y && b.x < a.x) || a.y < b.y;
    };
    const int edges[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    spans.clear();
    for (int y = reach.y; y < reach.y + reach.h; ++y) {
        const double cy = y + 0.5;
        double lo = reach.x, hi = reach.x + reach.w;  // columns lo ≤ x < hi
        for (const auto& e : edges) {
            const SDL_FPoint &a = d[e[0]], &b = d[e[1]];
            // w(x) = slope · (x + 0.5) + at0, kept where w ≥ 0 (a top or left edge) or w > 0
            const double slope = -sign * (double{b.y} - a.y);
            const double at0 = sign * cross(a, b, 0.0, cy);
            const bool closed = topLeft(a, b);
            if (slope == 0.0) {
                if (closed ? at0 < 0.0 : at0 <= 0.0) hi = lo;
                continue;
            }
            const double edge = -at0 / slope - 0.5;  // the x where w = 0
            if (slope > 0.0) {
                lo = std::max(lo, closed ? std::ceil(edge) : std::floor(edge) + 1.0);
            } else {
                hi = std::min(hi, closed ? std::floor(edge) + 1.0 : std::ceil(edge));
            }
        }
        if (hi > lo) spans.push_back({static_cast<int>(lo), static_cast<int>(hi), y});
    }
}

void PixmanRenderer::drawPiece(Band& band, const Piece& piece, const SDL_Rect& reach) const {
    band.spans.clear();
    if (piece.upright) {
        SDL_Rect rect;
        if (!SDL_IntersectRect(&piece.box, &reach, &rect)) return;
        for (int y = rect.y; y < rect.y + rect.h; ++y) band.spans.push_back({rect.x, rect.x + rect.w, y});
        blend(piece, piece.transform, band.spans);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        const Triangle& triangle = piece.triangles[k];
        if (!triangle.drawn || (k == 1 && piece.oneMapping)) continue;
        coverRows(triangle, reach, band.spans);
        if (piece.oneMapping && piece.triangles[1].drawn) {
            // Both halves with one mapping: each pixel either covers, drawn once.
            coverRows(piece.triangles[1], reach, band.more);
            band.merged.clear();
            size_t i = 0, j = 0;
            while (i < band.spans.size() || j < band.more.size()) {
                const bool fromFirst = j == band.more.size() || (i < band.spans.size() && band.spans[i].y <= band.more[j].y);
                const Span next = fromFirst ? band.spans[i++] : band.more[j++];
                Span* last = band.merged.empty() ? nullptr : &band.merged.back();
                if (last && last->y == next.y && next.x1 <= last->x2 && last->x1 <= next.x2) {
                    last->x1 = std::min(last->x1, next.x1);
                    last->x2 = std::max(last->x2, next.x2);
                } else {
                    band.merged.push_back(next);
                }
            }
            std::swap(band.spans, band.merged);
        }
        blend(piece, triangle.transform, band.spans);
    }
}

void PixmanRenderer::blend(const Piece& piece, const pixman_transform_t& transform, const std::vector<Span>& spans) const {
    const uint32_t colour = premultiplied(piece.color);
    const uint32_t* view = nullptr;
    int stride = 0;
    if (piece.picture) {
        stride = pixman_image_get_stride(piece.picture->image) / 4;
        view = pixman_image_get_data(piece.picture->image) + static_cast<ptrdiff_t>(piece.viewY) * stride + piece.viewX;
    }
    blendSpans(spans, colour, view, piece.viewWidth, piece.viewHeight, stride, transform,
               SDL_Point{piece.originX, piece.originY}, static_cast<uint32_t*>(target_->pixels), target_->pitch / 4);
}

namespace {

// x × a ÷ 255, rounded, in each of the four channels of x (a ≤ 255), as pixman rounds.
inline uint32_t timesByte(uint32_t x, uint32_t a) {
    uint32_t rb = (x & 0xff00ffu) * a + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    uint32_t ag = ((x >> 8) & 0xff00ffu) * a + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// x × y ÷ 255, rounded, channel by channel.
inline uint32_t timesChannels(uint32_t x, uint32_t y) {
    uint32_t rb = (x & 0xffu) * (y & 0xffu) | (x & 0xff0000u) * ((y >> 16) & 0xffu);
    rb += 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    uint32_t ag = ((x >> 8) & 0xffu) * ((y >> 8) & 0xffu) | ((x >> 8) & 0xff0000u) * (y >> 24);
    ag += 0x800080u;
    ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// Premultiplied `s` over `d`: s + d × (255 − s's alpha) ÷ 255.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24;
    if (alpha == 255) return s;
    return s + timesByte(d, 255 - alpha);
}

#if defined(__SSE2__)
// Four pixels at once, the same sums as above on 16-bit lanes: (t × 257) >> 16 is (t + (t >> 8)) >> 8.
inline __m128i times16(__m128i x, __m128i y) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(0x80));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

inline __m128i alphas16(__m128i x) {  // each pixel's alpha in its four lanes
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Four premultiplied pixels `s`, times the colour (its channels in 16-bit lanes, twice) when `tinted`, over `d`.
inline __m128i overFour(__m128i s, __m128i colour16, bool tinted, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    __m128i low = _mm_unpacklo_epi8(s, zero), high = _mm_unpackhi_epi8(s, zero);
    if (tinted) {
        low = times16(low, colour16);
        high = times16(high, colour16);
    }
    low = _mm_add_epi16(low, times16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, alphas16(low))));
    high = _mm_add_epi16(high, times16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, alphas16(high))));
    return _mm_packus_epi16(low, high);
}
#endif

}  // namespace

void PixmanRenderer::blendSpans(const std::vector<Span>& spans, uint32_t colour, const uint32_t* view, int viewWidth,
                                int viewHeight, int stride, const pixman_transform_t& transform, SDL_Point origin,
                                uint32_t* frame, int pitch) {
#if defined(__SSE2__)
    const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), _mm_setzero_si128());
#endif
    if (!view) {
        for (const Span& span : spans) {
            uint32_t* row = frame + static_cast<ptrdiff_t>(span.y) * pitch;
            int x = span.x1;
#if defined(__SSE2__)
            const __m128i solid = _mm_set1_epi32(static_cast<int>(colour));
            for (; x + 4 <= span.x2; x += 4) {
                auto* at = reinterpret_cast<__m128i*>(row + x);
                _mm_storeu_si128(at, overFour(solid, colour16, false, _mm_loadu_si128(at)));
            }
#endif
            for (; x < span.x2; ++x) row[x] = over(colour, row[x]);
        }
        return;
    }
    // The colour's channels all alike (white, maybe faded) multiply as one byte.
    const bool plain = colour == 0xffffffffu;
    const uint32_t alpha = colour >> 24;
    const bool uniform = colour == alpha * 0x01010101u;
    const uint32_t ux = static_cast<uint32_t>(transform.matrix[0][0]), uy = static_cast<uint32_t>(transform.matrix[1][0]);
    for (const Span& span : spans) {
        // The centre of the span's first pixel, in texels; pixman takes a sample on a texel's edge to the texel
        // before (a 16.16 step less).
        pixman_vector_t at{{pixman_int_to_fixed(span.x1 - origin.x) + pixman_fixed_1 / 2,
                            pixman_int_to_fixed(span.y - origin.y) + pixman_fixed_1 / 2, pixman_fixed_1}};
        if (!pixman_transform_point_3d(&transform, &at)) continue;
        uint32_t u = static_cast<uint32_t>(at.vector[0] - pixman_fixed_e);
        uint32_t v = static_cast<uint32_t>(at.vector[1] - pixman_fixed_e);
        uint32_t* row = frame + static_cast<ptrdiff_t>(span.y) * pitch;
        // The texel under the next pixel; clear outside the view.
        auto fetch = [&]() {
            const int tx = static_cast<int32_t>(u) >> 16, ty = static_cast<int32_t>(v) >> 16;
            u += ux;
            v += uy;
            const bool inside = static_cast<unsigned>(tx) < static_cast<unsigned>(viewWidth) &&
                                static_cast<unsigned>(ty) < static_cast<unsigned>(viewHeight);
            return inside ? view[static_cast<ptrdiff_t>(ty) * stride + tx] : 0u;
        };
        int x = span.x1;
#if defined(__SSE2__)
        for (; x + 4 <= span.x2; x += 4) {
            const uint32_t t0 = fetch(), t1 = fetch(), t2 = fetch(), t3 = fetch();
            if ((t0 | t1 | t2 | t3) == 0) continue;
            // Built in registers: four stores read back as one would stall.
            const __m128i texels = _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1),
                                                 static_cast<int>(t0));
            auto* at = reinterpret_cast<__m128i*>(row + x);
            _mm_storeu_si128(at, overFour(texels, colour16, !plain, _mm_loadu_si128(at)));
        }
#endif
        for (; x < span.x2; ++x) {
            const uint32_t texel = fetch();
            if (texel == 0) continue;
            const uint32_t s = plain ? texel : uniform ? timesByte(texel, alpha) : timesChannels(texel, colour);
            row[x] = over(s, row[x]);
        }
    }
}

void PixmanRenderer::runBands() {
    nextStrip_ = 0;
    if (workers_.empty()) {
        drawStrips(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        busy_ = workers_.size();
        wake_.notify_all();
    }
    drawStrips(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
}

void PixmanRenderer::workerLoop(size_t index) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        drawStrips(index);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }
}

bool PixmanRenderer::readPixels(std::vector<uint8_t>& rgb, int& width, int& height) {
    flush();  // draws the damage, if any
    width = target_->w;
    height = target_->h;
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    return SDL_ConvertPixels(width, height, target_->format->format, target_->pixels, target_->pitch,
                             SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
}

}  // namespace engine
