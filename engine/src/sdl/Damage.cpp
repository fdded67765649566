/*
 * Compares the quads of two frames and works out which rectangles of the frame need drawing again.
 * Drawing::add turns each quad into an item holding a clipped pixel box and a digest; findDamage
 * pairs up the items of two drawings in order and passes the boxes of the unpaired ones to a
 * DamageRegion, which joins them. A drawing kept for comparison goes through letGo, which swaps
 * its owning pointers for weak ones, and forgetDead has to run before findDamage so that a reused
 * address cannot pass for the old picture.
 */
#include "sdl/Damage.h"

#include <algorithm>
#include <cstring>

#include "resources/TexturePixels.h"

namespace engine {

QuadBounds quadBounds(const SDL_Vertex (&quad)[4]) {
    // Starting from a real corner rather than zero keeps the box right for quads lying wholly at
    // negative or large positions.
    QuadBounds box{quad[0].position.x, quad[0].position.y, quad[0].position.x, quad[0].position.y};
    for (const SDL_Vertex& v : quad) {
        box.minX = std::min(box.minX, v.position.x);
        box.maxX = std::max(box.maxX, v.position.x);
        box.minY = std::min(box.minY, v.position.y);
        box.maxY = std::max(box.maxY, v.position.y);
    }
    return box;
}

namespace {

uint64_t mix(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;  // FNV-1a
    return hash;
}

// Widened before multiplying, so the product of two large sides does not overflow int.
long long areaOf(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

bool sameColours(const DrawItem& a, const DrawItem& b) {
    for (int i = 0; i < 4; ++i) {
        const SDL_Color &x = a.vertices[i].color, &y = b.vertices[i].color;
        if (x.r != y.r || x.g != y.g || x.b != y.b || x.a != y.a) return false;
    }
    return true;
}

// The digest rejects most differing pairs cheaply, but equal digests prove nothing, so the fields
// are still compared. The box is left out because it follows from the corners, the clip and the
// frame size, and findDamage has already required equal sizes.
bool sameDrawing(const DrawItem& a, const DrawItem& b, DamageCheck check) {
    if (a.shape != b.shape || a.pixels != b.pixels || a.revision != b.revision || a.gray != b.gray ||
        a.clipped != b.clipped) {
        return false;
    }
    if (a.clipped && !SDL_RectEquals(&a.clip, &b.clip)) return false;
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex &x = a.vertices[i], &y = b.vertices[i];
        if (x.position.x != y.position.x || x.position.y != y.position.y || x.tex_coord.x != y.tex_coord.x ||
            x.tex_coord.y != y.tex_coord.y) {
            return false;
        }
    }
    return check == DamageCheck::IgnoreColour || sameColours(a, b);
}

}  // namespace

void Drawing::reset(int frameWidth, int frameHeight, SDL_Color clearColor) {
    items.clear();
    textures.clear();
    watched.clear();
    width = frameWidth;
    height = frameHeight;
    clear = clearColor;
}

void Drawing::letGo() {
    // A second call must leave `watched` alone: overwriting it with an empty list would hide dead
    // pictures from forgetDead.
    if (textures.empty()) return;
    // The order is kept, so each item's `texture` index is as good for `watched` as it was for
    // `textures`.
    watched.assign(textures.begin(), textures.end());
    textures.clear();
}

void Drawing::forgetDead() {
    if (watched.empty()) return;
    for (DrawItem& item : items) {
        // Revisions of pictures start at 1, so 0 makes sameDrawing fail against an item of a new
        // picture at the same address, even though the digest is not recomputed.
        if (item.texture >= 0 && watched[static_cast<size_t>(item.texture)].expired()) item.revision = 0;  // never live
    }
}

void Drawing::add(const std::shared_ptr<TexturePixels>& picture, bool gray, const SDL_Rect* clip,
                  const SDL_Vertex (&quad)[4]) {
    DrawItem item;
    item.pixels = picture.get();
    if (picture) {
        // Only a run of the same picture shares an entry: pictures A, A, B, A give three entries,
        // and the items get indices 0, 0, 1, 2.
        if (textures.empty() || textures.back() != picture) textures.push_back(picture);
        item.texture = static_cast<int>(textures.size()) - 1;
        item.revision = picture->revision;
    }
    item.gray = gray;
    item.clipped = clip != nullptr;
    if (clip) item.clip = *clip;
    std::copy(std::begin(quad), std::end(quad), std::begin(item.vertices));

    // Whole-pixel corners; a pixel of margin covers every rasteriser's rounding at the edges.
    const auto [minX, minY, maxX, maxY] = quadBounds(quad);
    const float limit = 1e8f;  // far-off corners cannot overflow the integer box
    // Corners spanning 10 to 20 give x0 = 9 and x1 = 22, a box 13 pixels wide.
    const int x0 = static_cast<int>(std::clamp(minX, -limit, limit)) - 1;
    const int y0 = static_cast<int>(std::clamp(minY, -limit, limit)) - 1;
    const int x1 = static_cast<int>(std::clamp(maxX, -limit, limit)) + 2;
    const int y1 = static_cast<int>(std::clamp(maxY, -limit, limit)) + 2;
    SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    const SDL_Rect frame{0, 0, width, height};
    SDL_Rect inside{};
    // A quad outside its clip or the frame gets a zero box, which DamageRegion::add ignores.
    if (!SDL_IntersectRect(&box, clip ? clip : &frame, &inside)) inside = {};
    item.box = inside;

    // Colour stays out of the digest, otherwise DamageCheck::IgnoreColour could not match two
    // quads that differ only in tint; sameColours compares it separately.
    uint64_t hash = 14695981039346656037ull;
    hash = mix(hash, &item.pixels, sizeof item.pixels);
    hash = mix(hash, &item.revision, sizeof item.revision);
    hash = mix(hash, &item.gray, sizeof item.gray);
    if (clip) hash = mix(hash, clip, sizeof *clip);
    for (const SDL_Vertex& v : quad) {
        hash = mix(hash, &v.position, sizeof v.position);
        hash = mix(hash, &v.tex_coord, sizeof v.tex_coord);
    }
    item.shape = hash;
    items.push_back(item);
}

// On return no two stored rectangles overlap and there are at most kMaxRects of them, so area()
// counts no pixel twice.
void DamageRegion::add(SDL_Rect rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    // Overlapping rectangles become one (which may overlap others in turn).
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (SDL_HasIntersection(&rects_[i], &rect)) {
                rect = unite(rects_[i], rect);
                rects_.erase(rects_.begin() + static_cast<long>(i));
                merged = true;
                // The scan restarts because the grown rectangle may now touch ones already passed
                // over.
                break;
            }
        }
    }
    rects_.push_back(rect);
    if (rects_.size() <= kMaxRects) return;
    // Too many: merge the pair that wastes the fewest pixels.
    size_t bestA = 0, bestB = 1;
    // -1 means no pair chosen yet. Real waste cannot be negative, as the rectangles are disjoint
    // here: two 10 × 10 squares side by side with a gap of 10 join into 30 × 10, wasting 100.
    long long bestWaste = -1;
    for (size_t a = 0; a < rects_.size(); ++a) {
        for (size_t b = a + 1; b < rects_.size(); ++b) {
            const long long waste = areaOf(unite(rects_[a], rects_[b])) - areaOf(rects_[a]) - areaOf(rects_[b]);
            if (bestWaste < 0 || waste < bestWaste) {
                bestWaste = waste;
                bestA = a;
                bestB = b;
            }
        }
    }
    const SDL_Rect joined = unite(rects_[bestA], rects_[bestB]);
    // bestB is the larger index, so erasing it first leaves bestA valid.
    rects_.erase(rects_.begin() + static_cast<long>(bestB));
    rects_.erase(rects_.begin() + static_cast<long>(bestA));
    // Going through add again absorbs whatever the joined rectangle now overlaps. Eleven are left
    // at this point, so the nested call cannot exceed the limit.
    add(joined);
}

long long DamageRegion::area() const {
    long long total = 0;
    for (const SDL_Rect& r : rects_) total += areaOf(r);
    return total;
}

void findDamage(const Drawing& before, const Drawing& after, DamageCheck check, long long giveUpArea,
                DamageRegion& damage) {
    const SDL_Rect whole{0, 0, after.width, after.height};
    const SDL_Color &c0 = before.clear, &c1 = after.clear;
    if (before.width != after.width || before.height != after.height || c0.r != c1.r || c0.g != c1.g ||
        c0.b != c1.b || c0.a != c1.a) {
        damage.add(whole);
        return;
    }
    const std::vector<DrawItem>& a = before.items;
    const std::vector<DrawItem>& b = after.items;
    size_t begin = 0, endA = a.size(), endB = b.size();
    while (begin < endA && begin < endB && sameDrawing(a[begin], b[begin], check)) ++begin;
    // Stopping at `begin` keeps an item from being matched from both ends: with A, A before and A
    // after, the second A is left over as removed.
    while (endA > begin && endB > begin && sameDrawing(a[endA - 1], b[endB - 1], check)) {
        --endA;
        --endB;
    }
    // Between the common ends, items are matched in order; a short look ahead finds quads that were added or
    // removed in between. Any order-keeping matching is correct; a better one only makes the damage smaller.
    constexpr size_t kLookAhead = 32;
    auto gaveUp = [&] {
        if (damage.area() <= giveUpArea) return false;
        damage.clear();
        damage.add(whole);
        return true;
    };
    size_t i = begin, j = begin;
    while (i < endA && j < endB) {
        if (sameDrawing(a[i], b[j], check)) {
            ++i;
            ++j;
            continue;
        }
        size_t skip = 0;
        bool added = false;
        // The nearest match wins, and at equal distance an added quad is preferred to a removed
        // one. For A, B before and X, A, Y after, X is skipped as added, A matches, then B and Y
        // are both damaged.
        for (size_t k = 1; k <= kLookAhead && !skip; ++k) {
            if (j + k < endB && sameDrawing(a[i], b[j + k], check)) {
                skip = k;
                added = true;
            } else if (i + k < endA && sameDrawing(a[i + k], b[j], check)) {
                skip = k;
            }
        }
        if (!skip) {
            // With no partner in reach on either side, the two count as one quad that changed, so
            // both its old and new places are redrawn.
            damage.add(a[i++].box);
            damage.add(b[j++].box);
        } else if (added) {
            for (size_t k = 0; k < skip; ++k) damage.add(b[j++].box);
        } else {
            for (size_t k = 0; k < skip; ++k) damage.add(a[i++].box);
        }
        if (gaveUp()) return;
    }
    // At most one of these two loops has items left.
    for (; i < endA; ++i) damage.add(a[i].box);
    for (; j < endB; ++j) damage.add(b[j].box);
    gaveUp();
}

}  // namespace engine
