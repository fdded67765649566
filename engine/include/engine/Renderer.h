#pragma once
// What a node tree needs from a drawing backend. The SDL backend draws; the headless one can count or ignore.

#include "engine/Math.h"

namespace engine {

class Texture2D;

// Per-draw settings a node passes down.
struct DrawState {
    Color4B color = Color4B::WHITE;  // displayed colour and opacity, multiplied into the picture
    // Draw desaturated: the picture's luminance (0.299 R + 0.587 G + 0.114 B) times the luminance of `color`.
    // Exact for white and grey colours (the pressed look); a coloured tint is desaturated on its own.
    bool gray = false;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws the texture region `texRectPixels` onto the quad whose corners in world points are bottom-left,
    // bottom-right, top-right, top-left of the upright picture. The rectangle is as in SpriteFrame: top-left
    // origin in texture pixels, upright size; when `rotated` the picture is stored turned 90° clockwise and
    // covers height × width texture pixels from that origin.
    virtual void drawTexturedQuad(const Texture2D* texture, const Rect& texRectPixels, bool rotated,
                                  const Vec2 (&corners)[4], const DrawState& state) = 0;
    // A solid quad, corners as above.
    virtual void drawSolidQuad(const Vec2 (&corners)[4], const DrawState& state) = 0;
    // Clipping to an axis-aligned world rectangle; clips nest by intersection.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

// A renderer that draws nothing (headless runs without screenshots) but counts what it was asked.
class NullRenderer : public Renderer {
public:
    void drawTexturedQuad(const Texture2D*, const Rect&, bool, const Vec2 (&)[4], const DrawState&) override {
        ++quads;
    }
    void drawSolidQuad(const Vec2 (&)[4], const DrawState&) override { ++solids; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    int quads = 0;
    int solids = 0;
};

}  // namespace engine
