#pragma once
// A node that shows a picture: a sprite frame, a plain texture, or a plain coloured rectangle of its size.

#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    // A sprite without picture: draws its content size in its colour (white by default) only when
    // `setDrawsColorWhenEmpty(true)`; otherwise nothing.
    static Sprite* create();
    // From a plain picture file found through the search paths; null when missing or undecodable.
    static Sprite* create(const std::string& file);
    // From a name in the sprite-frame cache; null when the name is not there.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithTexture(Texture2D* texture);

    const char* getClassName() const override { return "Sprite"; }

    // Switches the picture; the content size becomes the frame's original size. An unknown name leaves the
    // picture unchanged (and logs once).
    virtual void setSpriteFrame(const std::string& frameName);
    virtual void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The cache name of the current frame ("" for plain files and frames that were never cached).
    const std::string& getSpriteFrameName() const { return frameName_; }
    Texture2D* getTexture() const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    // Desaturated drawing (the gray switch of the game).
    void setGray(bool gray) { gray_ = gray; }
    bool isGray() const { return gray_; }

    void setDrawsColorWhenEmpty(bool enabled) { drawsColorWhenEmpty_ = enabled; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite() = default;

private:
    RefPtr<SpriteFrame> frame_;
    std::string frameName_;
    bool flippedX_ = false, flippedY_ = false;
    bool gray_ = false;
    bool drawsColorWhenEmpty_ = false;
};

}  // namespace engine
