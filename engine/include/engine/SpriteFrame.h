#pragma once
// A named region of a texture. `getRect`/`getOffset`/`getOriginalSize` are in design points (pixels divided
// by the content scale factor). `rectInPixels` has its origin at the region's top-left corner in the texture
// (texture pixels, y down) and the picture's upright size; a rotated frame is stored turned 90° clockwise, so
// it covers height × width pixels of the texture. A trimmed frame's content size is its untrimmed original
// size, with `offset` the centre of the trimmed region relative to the original's centre (y up).

#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                               const Size& originalSizeInPixels);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    Rect getRect() const;             // points
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const;           // points
    Size getOriginalSize() const;     // points: the content size of a sprite showing this frame
    const Vec2& getOffsetInPixels() const { return offsetInPixels_; }
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels_; }

    SpriteFrame* clone() const;

    // The name the sprite-frame cache knows it by ("" for frames made by hand and never cached).
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> texture_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
    std::string name_;
};

}  // namespace engine
