#include "sdl/PixmanRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/Log.h"
#include "resources/TexturePixels.h"

namespace engine {

namespace {

// Rows of the scratch a tinted quad is made up in: a taller one goes in several strips.
constexpr int kScratchRows = 32;

uint8_t times(uint8_t a, uint8_t b) {  // a × b / 255, rounded
    const unsigned t = unsigned{a} * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// pixman colours have 16 bits a channel and are premultiplied; v × 257 comes back as v in 8 bits.
pixman_color_t wide(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return {static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257), static_cast<uint16_t>(b * 257),
            static_cast<uint16_t>(a * 257)};
}

pixman_color_t premultiplied(const SDL_Color& c) {
    return wide(times(c.r, c.a), times(c.g, c.a), times(c.b, c.a), c.a);
}

struct Image {  // one reference to a pixman image, let go at the end of the scope
    pixman_image_t* image;
    explicit Image(pixman_image_t* created) : image(created) {}
    ~Image() {
        if (image) pixman_image_unref(image);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

pixman_image_t* solid(const pixman_color_t& color) { return pixman_image_create_solid_fill(&color); }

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
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || surface->pitch % 4 != 0) {
        log("renderer", "the offscreen frame must be ARGB8888");
        return nullptr;
    }
    bandCount = std::clamp(bandCount, 1, std::max(1, surface->h));
    std::vector<Band> bands;
    bool failed = false;
    for (int i = 0; i < bandCount; ++i) {
        Band band;
        band.top = surface->h * i / bandCount;
        band.height = surface->h * (i + 1) / bandCount - band.top;
        band.frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, surface->w, surface->h,
                                              static_cast<uint32_t*>(surface->pixels), surface->pitch);
        band.scratch = pixman_image_create_bits(PIXMAN_a8r8g8b8, surface->w, kScratchRows, nullptr, 0);
        band.coverage = pixman_image_create_bits(PIXMAN_a8, surface->w, kScratchRows, nullptr, 0);
        failed = failed || !band.frame || !band.scratch || !band.coverage;
        bands.push_back(band);
    }
    if (failed) {
        log("renderer", "pixman cannot draw into a %dx%d frame", surface->w, surface->h);
        for (Band& band : bands) {
            if (band.frame) pixman_image_unref(band.frame);
            if (band.scratch) pixman_image_unref(band.scratch);
            if (band.coverage) pixman_image_unref(band.coverage);
        }
        return nullptr;
    }
    return std::unique_ptr<PixmanRenderer>(new PixmanRenderer(surface, std::move(bands)));
}

PixmanRenderer::PixmanRenderer(SDL_Surface* target, std::vector<Band> bands) : target_(target), bands_(std::move(bands)) {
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
    for (Band& band : bands_) {
        pixman_image_unref(band.frame);
        pixman_image_unref(band.scratch);
        pixman_image_unref(band.coverage);
    }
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
    bool colourless = true;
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
            colourless = colourless && r == a && g == a && b == a;
            into[x] = uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
        }
    }
    out.colourless = colourless;
    return true;
}

void PixmanRenderer::drawDamage(const Drawing& drawing, const DamageRegion& damage) {
    // Pictures are converted here, one thread at a time; the bands only read them.
    pieces_.assign(drawing.items.size(), Piece{});
    for (size_t i = 0; i < drawing.items.size(); ++i) {
        const DrawItem& item = drawing.items[i];
        bool reached = false;
        for (const SDL_Rect& rect : damage.rects()) reached = reached || SDL_HasIntersection(&item.box, &rect);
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

void PixmanRenderer::drawBand(size_t index) {
    Band& band = bands_[index];
    const SDL_Rect rows{0, band.top, target_->w, band.height};
    const SDL_Color& clear = drawing_->clear;
    const uint32_t clearPixel = uint32_t{clear.a} << 24 | uint32_t{clear.r} << 16 | uint32_t{clear.g} << 8 | clear.b;
    auto* bits = static_cast<uint32_t*>(target_->pixels);
    for (const SDL_Rect& rect : damage_->rects()) {
        SDL_Rect area;
        if (!SDL_IntersectRect(&rect, &rows, &area)) continue;
        pixman_fill(bits, target_->pitch / 4, 32, area.x, area.y, area.w, area.h, clearPixel);
        for (size_t i = 0; i < drawing_->items.size(); ++i) {
            const Piece& piece = pieces_[i];
            SDL_Rect reach;
            if (!piece.drawn || !SDL_IntersectRect(&drawing_->items[i].box, &area, &reach)) continue;
            drawPiece(band, piece, reach);
        }
    }
}

void PixmanRenderer::coverRows(const Triangle& triangle, const SDL_Rect& reach, std::vector<pixman_box32_t>& spans) {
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
        if (hi > lo) spans.push_back({static_cast<int32_t>(lo), y, static_cast<int32_t>(hi), y + 1});
    }
}

void PixmanRenderer::drawPiece(Band& band, const Piece& piece, const SDL_Rect& reach) const {
    if (piece.upright) {
        SDL_Rect rect;
        if (SDL_IntersectRect(&piece.box, &reach, &rect)) composite(band, piece, piece.transform, rect, false);
        return;
    }
    // A turned quad goes through a coverage mask of its pixels; a faded picture's mask carries the fade.
    const SDL_Color& c = piece.color;
    const bool fadedPicture = piece.picture && c.r == 255 && c.g == 255 && c.b == 255;
    const uint8_t covered = fadedPicture ? c.a : 255;
    for (int k = 0; k < 2; ++k) {
        const Triangle& triangle = piece.triangles[k];
        if (!triangle.drawn || (k == 1 && piece.oneMapping)) continue;
        coverRows(triangle, reach, band.spans);
        if (piece.oneMapping && piece.triangles[1].drawn) {  // both halves in one mask: rows in order, merged
            coverRows(piece.triangles[1], reach, band.more);
            band.merged.clear();
            std::merge(band.spans.begin(), band.spans.end(), band.more.begin(), band.more.end(),
                       std::back_inserter(band.merged),
                       [](const pixman_box32_t& a, const pixman_box32_t& b) { return a.y1 < b.y1; });
            std::swap(band.spans, band.merged);
        }
        uint8_t* mask = reinterpret_cast<uint8_t*>(pixman_image_get_data(band.coverage));
        const int maskStride = pixman_image_get_stride(band.coverage);
        for (size_t first = 0; first < band.spans.size();) {  // strips of rows, each in the mask at once
            size_t end = first;
            int32_t x0 = band.spans[first].x1, x1 = band.spans[first].x2;
            while (end < band.spans.size() && band.spans[end].y1 - band.spans[first].y1 < kScratchRows) {
                x0 = std::min(x0, band.spans[end].x1);
                x1 = std::max(x1, band.spans[end].x2);
                ++end;
            }
            const int y0 = band.spans[first].y1, y1 = band.spans[end - 1].y2;
            for (int y = 0; y < y1 - y0; ++y) std::memset(mask + y * maskStride, 0, static_cast<size_t>(x1 - x0));
            for (size_t i = first; i < end; ++i) {
                const pixman_box32_t& span = band.spans[i];
                std::memset(mask + (span.y1 - y0) * maskStride + (span.x1 - x0), covered,
                            static_cast<size_t>(span.x2 - span.x1));
            }
            composite(band, piece, triangle.transform, SDL_Rect{x0, y0, x1 - x0, y1 - y0}, true);
            first = end;
        }
    }
}

void PixmanRenderer::composite(const Band& band, const Piece& piece, const pixman_transform_t& transform,
                               const SDL_Rect& r, bool masked) const {
    pixman_image_t* frame = band.frame;
    pixman_image_t* coverage = masked ? band.coverage : nullptr;
    const SDL_Color& c = piece.color;
    if (!piece.picture) {  // a solid quad
        Image colour(solid(premultiplied(c)));
        pixman_image_composite32(PIXMAN_OP_OVER, colour.image, coverage, frame, 0, 0, 0, 0, r.x, r.y, r.w, r.h);
        return;
    }
    const Converted& picture = *piece.picture;
    uint32_t* bits = pixman_image_get_data(picture.image);
    const int stride = pixman_image_get_stride(picture.image);
    Image view(pixman_image_create_bits(PIXMAN_a8r8g8b8, piece.viewWidth, piece.viewHeight,
                                        bits + static_cast<ptrdiff_t>(piece.viewY) * (stride / 4) + piece.viewX, stride));
    if (!view.image) return;
    pixman_image_set_transform(view.image, &transform);
    pixman_image_set_filter(view.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // The view's texels past its edges count as clear, but a quad's pixels never reach past them.
    const int sx = r.x - piece.originX, sy = r.y - piece.originY;
    if (c.r == 255 && c.g == 255 && c.b == 255) {  // the picture, faded (by the coverage, when masked)
        Image fade(c.a == 255 || masked ? nullptr : solid(wide(c.a, c.a, c.a, c.a)));
        pixman_image_composite32(PIXMAN_OP_OVER, view.image, masked ? coverage : fade.image, frame, sx, sy, 0, 0, r.x,
                                 r.y, r.w, r.h);
        return;
    }
    if (picture.colourless && !masked) {  // the colour through the picture's coverage
        Image colour(solid(premultiplied(c)));
        pixman_image_composite32(PIXMAN_OP_OVER, colour.image, view.image, frame, 0, 0, sx, sy, r.x, r.y, r.w, r.h);
        return;
    }
    // A tinted picture: pixman's operators take one mask, and a colour mask's alpha cannot both tint the
    // picture and say how much of the frame it leaves. The picture times the colour, channel by channel, is
    // made up in the scratch rows, then laid over the frame (through the coverage, when masked).
    Image tint(solid(wide(times(c.r, c.a), times(c.g, c.a), times(c.b, c.a), c.a)));
    pixman_image_set_component_alpha(tint.image, 1);
    for (int y = r.y; y < r.y + r.h; y += kScratchRows) {
        const int rows = std::min(kScratchRows, r.y + r.h - y);
        pixman_image_composite32(PIXMAN_OP_SRC, view.image, tint.image, band.scratch, sx, sy + y - r.y, 0, 0, 0, 0,
                                 r.w, rows);
        pixman_image_composite32(PIXMAN_OP_OVER, band.scratch, coverage, frame, 0, 0, 0, 0, r.x, y, r.w, rows);
    }
}

void PixmanRenderer::runBands() {
    if (workers_.empty()) {
        drawBand(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        busy_ = workers_.size();
        wake_.notify_all();
    }
    drawBand(0);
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
        drawBand(index);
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
