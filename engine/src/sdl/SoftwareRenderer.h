#pragma once
// Our own rasteriser for offscreen frames (headless runs, screenshots, tests): the same pictures as the SDL
// renderer, drawn into memory by a few threads, each owning a band of rows.
//
// Drawing calls are recorded; the frame is rasterised only when it is read (readPixels, savePng, flush), so a
// headless run pays for the frames it looks at. Quads are the parallelograms a node's affine transform makes
// of its content box, textured with nearest texels and the draw colour multiplied in, blended over the frame
// with premultiplied alpha. Every pixel comes out the same whatever the number of threads.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "sdl/FrameRenderer.h"

struct SDL_Surface;

namespace engine {

struct TexturePixels;

class SoftwareRenderer : public FrameRenderer {
public:
    // A `width` × `height` frame; `threads` bands rasterised at once (0: one a core, at most 8).
    SoftwareRenderer(int width, int height, int threads = 0);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    void setVisibleSize(Size visibleSize) override;
    float getScale() const override { return scale_; }
    void beginFrame(Color4B clear = Color4B::BLACK) override;

    void drawTexturedQuad(const Texture2D* texture, const Rect& texRectPixels, bool rotated,
                          const Vec2 (&corners)[4], const DrawState& state) override;
    void drawSolidQuad(const Vec2 (&corners)[4], const DrawState& state) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    bool readPixels(std::vector<uint8_t>& rgb, int& width, int& height) override;
    // Rasterises everything recorded so far.
    void flush();

    int width() const { return width_; }
    int height() const { return height_; }
    int threadCount() const { return static_cast<int>(workers_.size()) + 1; }
    size_t cachedTextureCount() const override { return pictures_.size(); }

    // A picture for drawing: either premultiplied 0xAARRGGBB texels of its own (gray pictures, other
    // formats), or the texture's own RGBA bytes, premultiplied as they are read (no second copy of a sheet;
    // the commands that read them hold the texture's pixels).
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint32_t> texels;
        const uint8_t* bytes = nullptr;
        int pitch = 0;
    };

private:
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) × [y0, y1)
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    struct Command;
    struct CachedPicture {
        std::weak_ptr<TexturePixels> owner;
        std::shared_ptr<const Picture> plain, gray;
        uint64_t plainRevision = 0, grayRevision = 0;
    };

    std::shared_ptr<const Picture> pictureFor(const Texture2D& texture, bool gray);
    void record(Command&& command, const Vec2 (&corners)[4]);
    void rasterise(const Command& command, int rowBegin, int rowEnd);
    template <bool Tinted>
    static void texturedSpan(const Command& command, uint32_t* out, int x0, int x1, float u, float v);
    void runBands(int band);
    void workerLoop(int band);
    Vec2 toPixels(Vec2 designPoint) const;
    PixelBox currentClip() const;

    int width_, height_;
    Size visibleSize_{375, 667};
    float scale_ = 1.f;
    std::vector<uint32_t> frame_;  // premultiplied 0xAARRGGBB, top row first
    std::vector<Command> commands_;
    std::vector<PixelBox> clips_;
    std::unordered_map<const TexturePixels*, CachedPicture> pictures_;

    // Band workers: band 0 is the calling thread, the others wait for each flush.
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t generation_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
