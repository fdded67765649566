#pragma once
// The proof that drawing only what changed shows what drawing everything shows: every frame is drawn twice,
// into the program's frame (only the damage) and into a reference frame (whole), and the two are compared
// pixel for pixel. A difference is a change the damage drawing missed; the first few are logged.
//
// Against a window's drawing, the reference frame is drawn whole by SDL's software renderer, as a window
// without a graphics card draws, and the two rasterisers may part at a quad's edges: a frame passes when few
// pixels differ by more than a few levels. The largest differences met are logged at the end.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Window.h"

namespace host {

class DamageCheck {
public:
    enum class Against {
        WholeRedraw,    // pixel for pixel
        ColourBlind,    // pixel for pixel, the program's frame overlooking colour changes (a check that must fail)
        WindowDrawing,  // within the tolerance below
    };
    // Pixels of a frame drawn by another rasteriser may differ by at most kLevels in every channel (blending
    // rounds differently), but for kEdgePixelsPerMillion of the frame's pixels (where edges fall a pixel apart).
    static constexpr int kLevels = 8;
    static constexpr long long kEdgePixelsPerMillion = 5000;

    // Checks `frame` (offscreen). Null, with one log line, when the reference frame cannot be made.
    static std::unique_ptr<DamageCheck> start(engine::Window& frame, Against against);

    // What the director draws into: both frames.
    engine::Renderer& renderer() { return tee_; }
    void beginFrame();
    // Draws both frames and compares them.
    void compare(uint64_t frameNumber);

    uint64_t framesCompared() const { return compared_; }
    uint64_t framesDrawnInPart() const { return drawnInPart_; }
    uint64_t framesDiffering() const { return differing_; }
    // One log line with the counts.
    void report() const;

private:
    // Hands every draw to two renderers.
    class Tee : public engine::Renderer {
    public:
        engine::Renderer* first = nullptr;
        engine::Renderer* second = nullptr;
        void drawTexturedQuad(const engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                              const engine::Vec2 (&corners)[4], const engine::DrawState& state) override {
            first->drawTexturedQuad(texture, rect, rotated, corners, state);
            second->drawTexturedQuad(texture, rect, rotated, corners, state);
        }
        void drawSolidQuad(const engine::Vec2 (&corners)[4], const engine::DrawState& state) override {
            first->drawSolidQuad(corners, state);
            second->drawSolidQuad(corners, state);
        }
        void pushClip(const engine::Rect& rect) override {
            first->pushClip(rect);
            second->pushClip(rect);
        }
        void popClip() override {
            first->popClip();
            second->popClip();
        }
    };

    DamageCheck(engine::Window& frame, std::unique_ptr<engine::Window> reference, bool exact);
    // Against a window's drawing: whether the frames are alike, keeping the worst figures.
    bool alike(int width, int height);

    engine::Window& frame_;
    std::unique_ptr<engine::Window> reference_;
    Tee tee_;
    std::vector<uint8_t> drawn_, whole_;
    bool exact_;
    uint64_t compared_ = 0, drawnInPart_ = 0, differing_ = 0;
    long long worstEdgePixels_ = 0, worstBeyondTwo_ = 0, worstDiffering_ = 0;  // in one frame, beyond kLevels,
                                                                               // 2 levels and 0
    int largestDifference_ = 0;
};

}  // namespace host
