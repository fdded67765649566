#pragma once
// A nine-slice sprite: the frame's corners keep their size, its edges stretch along one axis and its centre
// along both, to fill whatever content size is set. Cap insets mark the centre slice in the frame's
// untrimmed picture (points); by default it is the middle third each way.

#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // From a name in the sprite-frame cache, else a picture file; null when neither exists.
    static Scale9Sprite* create(const std::string& frameNameOrFile);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    const char* getClassName() const override { return "Scale9Sprite"; }

    // A zero rectangle restores the middle third.
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    const Size& getOriginalSize() const { return originalSize_; }

    // The nine pieces as (source part of the frame, destination in this node), row by row from the bottom
    // left; pieces of zero size are left out.
    struct Slice {
        Rect source, destination;
    };
    std::vector<Slice> slices() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Scale9Sprite() = default;

private:
    RefPtr<SpriteFrame> frame_;
    Size originalSize_;
    Rect capInsets_;
};

}  // namespace engine
