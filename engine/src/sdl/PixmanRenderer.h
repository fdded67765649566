#pragma once
// The offscreen drawing backend: every quad is laid over a surface as the affine image of its picture region
// (nearest texel, like SDL's renderers without a scale quality set), multiplied by its colour, by pixman's rules
// (its sampling at pixel centres, its premultiplied OVER with its rounding) in one pass a row of pixels at a
// time. See GatheringRenderer for what is drawn when.
//
// Each picture is converted once, when first drawn, into premultiplied ARGB (and a grey copy once when drawn
// grey); every thread draws from that one copy. The frame is cut into strips of rows, kStripsPerBand for each
// band, that the bands' threads take in turn until none is left. Every pixel is computed from the frame's own
// coordinates whatever strip holds it, so the pictures never depend on the band count, nor on the machine.

#include <SDL2/SDL.h>
#include <pixman.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "sdl/GatheringRenderer.h"

namespace engine {

struct TexturePixels;

class PixmanRenderer : public GatheringRenderer {
public:
    static constexpr int kBands = 8;
    static constexpr int kStripsPerBand = 4;

    // Draws into `surface` (ARGB8888, not owned) in `bands` bands; null, with one log line, when pixman
    // cannot take the surface.
    static std::unique_ptr<PixmanRenderer> offscreen(SDL_Surface* surface, int bands = kBands);
    ~PixmanRenderer() override;
    PixmanRenderer(const PixmanRenderer&) = delete;
    PixmanRenderer& operator=(const PixmanRenderer&) = delete;

    bool readPixels(std::vector<uint8_t>& rgb, int& width, int& height) override;
    // Pictures converted for drawing (plain and grey copies of a source count once), shared by every band.
    size_t cachedTextureCount() const override { return pictures_.size(); }
    int bandCount() const { return static_cast<int>(bands_.size()); }
    // A quad's pixels in a row: [x1, x2) of row y.
    struct Span {
        int x1, x2, y;
    };
    // Lays the colour `premultipliedColour` (0xAARRGGBB), times the nearest texel of `view` (premultiplied
    // ARGB rows, `stride` pixels apart; null for a solid quad) at each pixel's centre, mapped by `transform`
    // from frame pixels counted from `origin`, over each span of `frame` (`pitch` pixels a row), as pixman's
    // OVER does. Texels outside the view count as clear.
    static void blendSpans(const std::vector<Span>& spans, uint32_t premultipliedColour, const uint32_t* view,
                           int viewWidth, int viewHeight, int stride, const pixman_transform_t& transform,
                           SDL_Point origin, uint32_t* frame, int pitch);

protected:
    bool outputSize(int& width, int& height) const override;
    void drawDamage(const Drawing& drawing, const DamageRegion& damage) override;
    void dropDeadTextures() override;

private:
    // One picture in premultiplied ARGB.
    struct Converted {
        pixman_image_t* image = nullptr;
        uint64_t revision = 0;
    };
    struct Picture {
        std::weak_ptr<TexturePixels> owner;  // tells a dead source from a new one at the same address
        Converted plain, gray;
    };
    // A triangle of a turned quad, with its own mapping (as SDL draws quads whose corners are cut to whole
    // pixels: the two halves need not map alike).
    struct Triangle {
        bool drawn = false;
        SDL_FPoint corners[3]{};
        pixman_transform_t transform{};
    };
    // A quad ready to composite: the part of its picture it shows, and the frame-to-texel transform.
    struct Piece {
        bool drawn = false;
        const Converted* picture = nullptr;  // null: a solid quad
        int viewX = 0, viewY = 0, viewWidth = 1, viewHeight = 1;
        int originX = 0, originY = 0;    // corner 0: the transforms take frame pixels counted from here
        bool upright = false;            // no turn or skew: the quad covers `box`, mapped by `transform`
        SDL_Rect box{};
        pixman_transform_t transform{};  // frame pixels to the view's texels
        Triangle triangles[2];           // else its two triangles
        bool oneMapping = false;         // which map alike
        SDL_Color color{};
    };
    struct Band {  // what a band's thread draws with
        std::vector<Span> spans, more, merged;  // the pixels of the quad being drawn
    };

    PixmanRenderer(SDL_Surface* target, int bands);
    const Converted* pictureFor(const std::shared_ptr<TexturePixels>& pixels, bool gray);
    bool convert(const SDL_Surface* surface, bool gray, Converted& out);
    void preparePiece(const Drawing& drawing, const DrawItem& item, Piece& piece);
    // Draws strips until none is left.
    void drawStrips(size_t band);
    void drawStrip(Band& band, int strip);
    void drawPiece(Band& band, const Piece& piece, const SDL_Rect& reach) const;
    // The triangle's pixels in `reach`, as SDL's software renderer fills them, a span a row.
    static void coverRows(const Triangle& triangle, const SDL_Rect& reach, std::vector<Span>& spans);
    void blend(const Piece& piece, const pixman_transform_t& transform, const std::vector<Span>& spans) const;
    void runBands();
    void workerLoop(size_t index);

    SDL_Surface* target_;
    std::vector<Band> bands_;
    std::unordered_map<const TexturePixels*, Picture> pictures_;

    // The flush being drawn, read by every band.
    const Drawing* drawing_ = nullptr;
    const DamageRegion* damage_ = nullptr;
    std::vector<Piece> pieces_;  // one per drawing item
    std::vector<std::vector<uint32_t>> reached_;  // for each damage rectangle, the items it reaches, in order
    int strips_ = 1;
    std::atomic<int> nextStrip_{0};

    // Band workers: band 0 is drawn by the calling thread, each other band by a thread of its own.
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t generation_ = 0;
    size_t busy_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
