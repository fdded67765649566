#pragma once
// A renderer that owns a whole frame: the desktop program's window and offscreen frames draw through one.
// Design points map onto the frame with one scale (frame width ÷ visible width, the fixed-width policy) and
// y flipped: design (0, 0) is the bottom-left corner of the frame.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

// Which differences between two frames count as damage: all of them, or (only in tests that check the check)
// all but colour changes, to show that a kind of change the damage drawing overlooked gets caught.
enum class DamageCheck { Everything, IgnoreColour };

class FrameRenderer : public Renderer {
public:
    // The design-point size the whole frame shows (the director's visible size).
    virtual void setVisibleSize(Size visibleSize) = 0;
    // Frame pixels per design point.
    virtual float getScale() const = 0;
    // Starts a frame: clears it, forgets any clip left over, drops what it cached for pictures that went.
    virtual void beginFrame(Color4B clear = Color4B::BLACK) = 0;
    // Draws what is still gathered for the frame (quads go out in runs that share a picture). True when that
    // changed the frame's pixels (or may have).
    virtual bool flush() = 0;
    // The frame as tightly packed RGB bytes, top row first (everything drawn so far included).
    virtual bool readPixels(std::vector<uint8_t>& rgb, int& width, int& height) = 0;
    // The frame as a PNG file; false (and one log line) when it cannot be written.
    bool savePng(const std::string& path);
    // Off: every flush draws the whole frame again (a reference to compare the damage drawing with).
    virtual void setDamageTracking(bool on) = 0;
    // What counts as a change between two frames.
    virtual void setDamageCheck(DamageCheck check) = 0;
    // Pixels the last flush drew: 0 when nothing had changed, the frame's area when drawn whole.
    virtual long long lastRedrawnPixels() const = 0;
    // The output's contents are unknown (a window's buffer was lost): the next flush draws the whole frame.
    virtual void invalidate() = 0;
    // Pictures prepared for drawing that are held now (plain and grey copies count once per source).
    virtual size_t cachedTextureCount() const = 0;
};

// The region's corners in the texture, in texels, in a quad's corner order (bottom-left, bottom-right,
// top-right, top-left). `region` has the picture's own size; a rotated one lies turned a quarter clockwise,
// spanning region.height across and region.width down, with the picture's bottom-left at its top-left.
void regionCorners(const Rect& region, bool rotated, Vec2 (&texels)[4]);

}  // namespace engine
