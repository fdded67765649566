#pragma once
// The proof that drawing only what changed shows what drawing everything shows: every frame is drawn twice,
// into the program's frame (only the damage) and into a reference frame (whole), and the two are compared
// pixel for pixel. A difference is a change the damage drawing missed; the first few are logged.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Window.h"

namespace host {

class DamageCheck {
public:
    // Checks `frame` (offscreen). `ignoreColour`: the program's frame overlooks colour changes, a fault the
    // check must catch. Null, with one log line, when the reference frame cannot be made.
    static std::unique_ptr<DamageCheck> start(engine::Window& frame, bool ignoreColour);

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

    DamageCheck(engine::Window& frame, std::unique_ptr<engine::Window> reference);

    engine::Window& frame_;
    std::unique_ptr<engine::Window> reference_;
    Tee tee_;
    std::vector<uint8_t> drawn_, whole_;
    uint64_t compared_ = 0, drawnInPart_ = 0, differing_ = 0;
};

}  // namespace host
