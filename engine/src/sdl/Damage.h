#pragma once
// What a frame drew, kept from one frame to the next, and the part of the frame that must be drawn again.
//
// Every quad a frame gathers is kept as a DrawItem: its picture (and that picture's revision), grey mode, clip
// and corners in frame pixels. Comparing the items of two frames in order tells which quads changed: those
// left without a match in the other frame (moved, tinted, faded, another frame of a sheet, shown, hidden,
// restacked, added, removed, clipped differently...) give their old and new boxes to the damage. A pixel
// outside every such box is covered by the same quads, in the same order, in both frames, so it keeps its
// colour: only the damage needs drawing.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "sdl/FrameRenderer.h"

namespace engine {

struct TexturePixels;

// The box a quad's corners span, in frame pixels.
struct QuadBounds {
    float minX, minY, maxX, maxY;
};
QuadBounds quadBounds(const SDL_Vertex (&quad)[4]);

struct DrawItem {
    const TexturePixels* pixels = nullptr;  // null: a solid quad
    uint64_t revision = 0;                  // of the pixels, so a picture written again counts as a change
    int texture = -1;                       // index in Drawing::textures
    bool gray = false;
    bool clipped = false;
    SDL_Rect clip{};           // frame pixels, when clipped
    SDL_Vertex vertices[4]{};  // frame pixels (whole), texture coordinates in texels
    SDL_Rect box{};            // the pixels the quad may touch, within its clip
    uint64_t shape = 0;        // a digest of all of the above but the colour, to compare quickly
};

// One frame's gathered quads, in drawing order, and what keeps their pictures alive while they are kept.
struct Drawing {
    std::vector<DrawItem> items;
    std::vector<std::shared_ptr<TexturePixels>> textures;
    std::vector<std::weak_ptr<TexturePixels>> watched;  // once let go
    SDL_Color clear{0, 0, 0, 255};
    int width = 0, height = 0;

    void reset(int frameWidth, int frameHeight, SDL_Color clearColor);
    // Stops keeping the pictures alive: a frame that is only compared with must not hold pictures whose owners
    // let them go.
    void letGo();
    // Quads on pictures that died since letGo count as changed (a new picture may take the old one's address).
    void forgetDead();
    // Adds a quad (corners already whole pixels); `clip` is null when there is none.
    void add(const std::shared_ptr<TexturePixels>& picture, bool gray, const SDL_Rect* clip,
             const SDL_Vertex (&quad)[4]);
};

// A few rectangles of frame pixels. Overlapping ones merge; past a handful the closest pair merges.
class DamageRegion {
public:
    static constexpr size_t kMaxRects = 12;

    void clear() { rects_.clear(); }
    void add(SDL_Rect rect);
    bool empty() const { return rects_.empty(); }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    // Pixels covered, overlaps counted twice.
    long long area() const;

private:
    std::vector<SDL_Rect> rects_;
};

// Adds to `damage` the boxes of the quads of `before` and `after` that the other frame does not draw the same.
// Stops early, with the whole frame damaged, once the damage passes `giveUpArea` pixels.
void findDamage(const Drawing& before, const Drawing& after, DamageCheck check, long long giveUpArea,
                DamageRegion& damage);

}  // namespace engine
