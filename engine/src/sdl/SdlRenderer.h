#pragma once
// The SDL drawing backend. Every quad goes through SDL_RenderGeometry, so the full affine transform of a node
// reaches the pixels (skews included), with the draw colour as per-vertex colour and alpha.
//
// A frame is gathered first and drawn when it is shown or read (flush, readPixels, savePng). The frame it
// draws into persists: only the damage, the boxes of the quads that differ from the frame drawn before (see
// Damage.h), is cleared and drawn again, clipped to it; a frame that changed nothing draws nothing. Quads in
// a run on one picture (or solid ones) go out as one SDL_RenderGeometry call; pictures are uploaded then.
//
// It draws into a window's renderer (not owned), or offscreen into a surface with SDL's software renderer.
// Offscreen, the frame is cut into horizontal bands, each with a software renderer of its own over its rows of
// the surface, all drawn at once on as many threads. The band count is fixed, so the pixels never depend on
// the machine.

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "sdl/Damage.h"
#include "sdl/FrameRenderer.h"

namespace engine {

struct TexturePixels;

class SdlRenderer : public FrameRenderer {
public:
    static constexpr int kOffscreenBands = 8;

    // Draws with a window's renderer.
    explicit SdlRenderer(SDL_Renderer* renderer);
    // Draws into `surface` (not owned) in `bands` bands; null, with one log line, when SDL cannot make the
    // software renderers.
    static std::unique_ptr<SdlRenderer> offscreen(SDL_Surface* surface, int bands = kOffscreenBands);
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

    bool flush() override;
    bool readPixels(std::vector<uint8_t>& rgb, int& width, int& height) override;

    // Pictures uploaded for drawing (plain and grey copies of a source count once; once per band offscreen).
    size_t cachedTextureCount() const override;
    int bandCount() const { return static_cast<int>(bands_.size()); }

    void setDamageTracking(bool on) override { damageTracking_ = on; }
    void setDamageCheck(DamageCheck check) override { damageCheck_ = check; }
    void invalidate() override { shownValid_ = false; }
    long long lastRedrawnPixels() const override { return damage_.area(); }
    // What the last flush that had something new drew: nothing, some rectangles, or the whole frame.
    const DamageRegion& lastDamage() const { return damage_; }

private:
    struct CachedTexture {
        std::weak_ptr<TexturePixels> owner;  // tells a dead source from a new one at the same address
        SDL_Texture* plain = nullptr;
        SDL_Texture* gray = nullptr;
        uint64_t plainRevision = 0;
        uint64_t grayRevision = 0;
    };
    // What a band does with its rows, in order.
    struct Command {
        enum Kind { Clear, Fill, Draw } kind = Draw;
        bool clipped = false;
        SDL_Rect clip{};                 // band rows
        SDL_Texture* texture = nullptr;  // Draw: null for solid quads
        int firstVertex = 0, vertexCount = 0;
    };
    // One SDL renderer and the rows of the output it covers (the whole output for a window).
    struct Band {
        SDL_Renderer* renderer = nullptr;
        SDL_Surface* rows = nullptr;  // offscreen: a view of the band's rows of the target surface (owned)
        int top = 0, height = 0;
        std::unordered_map<const TexturePixels*, CachedTexture> textures;
        std::vector<Command> commands;    // of the flush being drawn
        std::vector<SDL_Vertex> vertices;  // its quads in the band's rows, texture coordinates 0..1
    };

    SdlRenderer(SDL_Surface* target, std::vector<Band> bands);
    SDL_Texture* textureFor(Band& band, const std::shared_ptr<TexturePixels>& pixels, bool gray);
    SDL_Texture* upload(Band& band, SDL_Surface* surface, SDL_Texture* existing);
    SDL_Texture* uploadGray(Band& band, SDL_Surface* surface, SDL_Texture* existing);
    void dropDeadTextures(Band& band);
    static void destroy(CachedTexture& entry);
    SDL_FPoint toPixels(Vec2 designPoint) const;
    // Adds a quad, in pieces when it is too large for SDL's software rasteriser (see addPiece).
    void addQuad(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4]);
    void addPiece(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4], int depth);
    void appendQuad(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4]);
    // Which rectangles of the frame this flush draws; empty when nothing changed.
    void measureDamage();
    // Each band's commands for the damage: clears, then every quad that reaches a damaged rectangle.
    void planBand(Band& band);
    void planRect(Band& band, const SDL_Rect* rect);
    void sendBand(size_t index);
    void runBands();
    void workerLoop(size_t index);

    SDL_Surface* target_ = nullptr;  // offscreen only
    std::vector<Band> bands_;
    Size visibleSize_;
    int outputWidth_ = 0, outputHeight_ = 0;
    float scale_ = 1.f;
    std::vector<SDL_Rect> clips_;  // intersected clip rectangles in output pixels, innermost last

    // The frame being gathered, and the one the output shows. Kept between frames, so drawing allocates
    // nothing once they have grown to a frame's size.
    Drawing gathering_, shown_;
    bool flushed_ = false;     // nothing was gathered since the last flush
    bool shownValid_ = false;  // the output holds shown_ (false before the first flush and after a resize)
    bool damageTracking_ = true;
    DamageCheck damageCheck_ = DamageCheck::Everything;
    DamageRegion damage_;
    std::vector<int> quadIndices_;  // 0 1 2 0 2 3, 4 5 6 4 6 7, ...

    // Band workers: band 0 is drawn by the calling thread, each other band by a thread of its own.
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t generation_ = 0;
    size_t busy_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
