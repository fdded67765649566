#pragma once
// What the frame renderers share: a frame is gathered first, as quads in frame pixels (see Damage.h), and
// drawn when it is shown or read (flush, readPixels, savePng). The frame it draws into persists: only the
// damage, the boxes of the quads that differ from the frame drawn before, is cleared and drawn again, clipped
// to it; a frame that changed nothing draws nothing. A backend says how big its output is and draws the
// damage of the gathered frame.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "sdl/Damage.h"
#include "sdl/FrameRenderer.h"

namespace engine {

struct TexturePixels;

// The grey draw mode's luminance of a colour (ITU-R BT.601 weights).
uint8_t luma(uint8_t r, uint8_t g, uint8_t b);

class GatheringRenderer : public FrameRenderer {
public:
    void setVisibleSize(Size visibleSize) override;
    float getScale() const override { return scale_; }
    void beginFrame(Color4B clear = Color4B::BLACK) override;

    void drawTexturedQuad(const Texture2D* texture, const Rect& texRectPixels, bool rotated,
                          const Vec2 (&corners)[4], const DrawState& state) override;
    void drawSolidQuad(const Vec2 (&corners)[4], const DrawState& state) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    bool flush() override;

    void setDamageTracking(bool on) override { damageTracking_ = on; }
    void setDamageCheck(DamageCheck check) override { damageCheck_ = check; }
    void invalidate() override { shownValid_ = false; }
    long long lastRedrawnPixels() const override { return damage_.area(); }
    // What the last flush that had something new drew: nothing, some rectangles, or the whole frame.
    const DamageRegion& lastDamage() const { return damage_; }

protected:
    // The output's size in pixels now; false when it cannot be told.
    virtual bool outputSize(int& width, int& height) const = 0;
    // Draws the damage of `drawing` (never empty) into the output.
    virtual void drawDamage(const Drawing& drawing, const DamageRegion& damage) = 0;
    // Lets go of what was prepared for pictures that are gone (called as each frame starts).
    virtual void dropDeadTextures() = 0;
    // Must be called by a backend's constructor, once outputSize answers.
    void start();

    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }

private:
    SDL_FPoint toPixels(Vec2 designPoint) const;
    void addClipped(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4]);
    // Takes a quad in frame pixels (corners not yet whole) into the frame, in pieces when it is too large for
    // SDL's software rasteriser.
    void addPiece(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4], int depth);
    void gather(const std::shared_ptr<TexturePixels>& pixels, bool gray, const SDL_Vertex (&quad)[4]);
    // Which rectangles of the frame this flush draws; empty when nothing changed.
    void measureDamage();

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
};

}  // namespace engine
